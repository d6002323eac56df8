#pragma once

// Small helpers every script of the demo service shares: reading form fields and
// writing XML, text and HTML replies. Header-only; the scripts and the server
// are compiled together in the server's unit.

#include <httplib.h>

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <optional>

namespace demo {

// Text for XML element content or a double-quoted attribute value. The markup
// characters become entities; tab and line breaks become character references,
// so they survive in attributes too; every other character XML 1.0 cannot carry
// (the other C0 controls, U+FFFE, U+FFFF, a lone surrogate) is dropped, since
// one of them would make the whole reply ill-formed.
inline QString Esc(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    switch (c.unicode()) {
      case u'&':
        out += QStringLiteral("&amp;");
        continue;
      case u'"':
        out += QStringLiteral("&quot;");
        continue;
      case u'<':
        out += QStringLiteral("&lt;");
        continue;
      case u'>':
        out += QStringLiteral("&gt;");
        continue;
      case u'\t':
        out += QStringLiteral("&#9;");
        continue;
      case u'\n':
        out += QStringLiteral("&#10;");
        continue;
      case u'\r':
        out += QStringLiteral("&#13;");
        continue;
      case 0xFFFE:
      case 0xFFFF:
        continue;
      default:
        break;
    }
    if (c.unicode() < 0x20) continue;
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      out += c;
      out += text.at(++i);
      continue;
    }
    if (c.isSurrogate()) continue;
    out += c;
  }
  return out;
}

// A form field, trimmed; empty when absent.
inline QString Param(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? QString::fromStdString(req.get_param_value(name)).trimmed() : QString();
}

// Upper case without blanks: "ros 3" -> "ROS3".
inline QString Compact(const QString& text) {
  QString c = text.toUpper();
  c.remove(QLatin1Char(' '));
  return c;
}

// A search word: 1 to 20 capitals and digits.
inline bool IsWord(const QString& word) {
  if (word.isEmpty() || word.size() > 20) return false;
  for (const QChar c : word) {
    if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))) {
      return false;
    }
  }
  return true;
}

// An amount of pounds as people write it: digits, optionally grouped with
// commas and led by "£", with at most two decimals ("2500", "£2,500.50").
// Anything else (a sign, an exponent, "nan", "inf") is refused, as is an
// amount outside [0, max].
inline std::optional<double> ParsePounds(QString text, double max) {
  text = text.trimmed();
  if (text.startsWith(QChar(0xA3))) text = text.mid(1).trimmed();
  static const QRegularExpression kAmount(QStringLiteral("^(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d{1,2})?$"));
  if (!kAmount.match(text).hasMatch()) return std::nullopt;
  text.remove(QLatin1Char(','));
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value) || value > max) return std::nullopt;
  return value;
}

// Pounds as display text: "1,250" for whole pounds, "1,250.50" otherwise.
inline QString Money(double value) {
  const QLocale c(QLocale::English, QLocale::UnitedKingdom);
  return c.toString(value, 'f', value == std::floor(value) ? 0 : 2);
}

inline void Xml(httplib::Response& res, const QString& body) {
  res.set_content(body.toStdString(), "text/xml; charset=utf-8");
}

inline void Text(httplib::Response& res, const QString& body) {
  res.set_content(body.toStdString(), "text/plain; charset=utf-8");
}

inline void Html(httplib::Response& res, const QString& title, const QString& body) {
  const QString page = QStringLiteral(
                           "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                           "<style>body{background:#0f1216;color:#dde0e4;font-family:sans-serif;max-width:40em;"
                           "margin:3em auto;line-height:1.5}h1{color:#ffd700}</style></head><body><h1>%1</h1>%2"
                           "</body></html>")
                           .arg(Esc(title), body);
  res.set_content(page.toStdString(), "text/html; charset=utf-8");
}

inline const QString kXmlDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

}  // namespace demo
