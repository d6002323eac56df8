#pragma once

// Small helpers every script of the demo service shares: reading form fields and
// writing XML, text and HTML replies. Header-only; the scripts and the server
// are compiled together in the server's unit.

#include <httplib.h>

#include <QLocale>
#include <QString>
#include <cmath>

namespace demo {

inline QString Esc(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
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
