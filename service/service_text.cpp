#include "service/service_text.h"

#include <algorithm>

QString UrlEncode(const QString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  const QByteArray utf8 = text.toUtf8();
  QString out;
  out.reserve(utf8.size() * 3);
  for (const char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == 0x20) {
      out += QLatin1Char('+');
    } else if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
               b == '_' || b == '~') {
      out += QLatin1Char(static_cast<char>(b));
    } else {
      out += QLatin1Char('%');
      out += QLatin1Char(kHex[b >> 4]);
      out += QLatin1Char(kHex[b & 0x0F]);
    }
  }
  return out;
}

QString TrimControl(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && text.at(start).unicode() <= 0x20) ++start;
  while (end > start && text.at(end - 1).unicode() <= 0x20) --end;
  return text.mid(start, end - start);
}

bool IsDirectionControl(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString WithoutDirectionControls(const QString& text) {
  // All of them lie in the Basic Multilingual Plane: no surrogate pair is one.
  const auto isControl = [](QChar c) { return IsDirectionControl(c.unicode()); };
  if (std::none_of(text.begin(), text.end(), isControl)) return text;
  QString out = text;
  out.removeIf(isControl);
  return out;
}

QString BytesToText(const QByteArray& bytes) {
  // Invalid sequences become U+FFFD; that is what the user would see anyway.
  return TrimControl(WithoutDirectionControls(QString::fromUtf8(bytes)));
}

namespace {

// Undoes &amp; &quot; &lt; &gt; in one pass: the text an entity stands for is
// never read again, so "&amp;lt;" is "&lt;". Any other "&" is kept as it is.
QString unescapeAttribute(const QString& value) {
  static const struct {
    QLatin1StringView entity;
    QChar character;
  } kEntities[] = {{QLatin1StringView("&amp;"), QLatin1Char('&')},
                   {QLatin1StringView("&quot;"), QLatin1Char('"')},
                   {QLatin1StringView("&lt;"), QLatin1Char('<')},
                   {QLatin1StringView("&gt;"), QLatin1Char('>')}};
  QString out;
  out.reserve(value.size());
  qsizetype i = 0;
  while (i < value.size()) {
    bool replaced = false;
    if (value.at(i) == QLatin1Char('&')) {
      for (const auto& e : kEntities) {
        if (QStringView(value).mid(i).startsWith(e.entity)) {
          out += e.character;
          i += e.entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += value.at(i++);
  }
  return out;
}

}  // namespace

QString ExtractAttribute(const QString& fragment, const QString& name) {
  const QString needle = name + QStringLiteral("=\"");
  // The name must stand as a whole attribute name: at the start of the fragment
  // or after white space, so that "dealerid" is never taken for "id".
  qsizetype at = fragment.indexOf(needle);
  while (at > 0 && !fragment.at(at - 1).isSpace()) at = fragment.indexOf(needle, at + 1);
  if (at < 0) return {};
  const qsizetype from = at + needle.size();
  const qsizetype close = fragment.indexOf(QLatin1Char('"'), from);
  if (close < 0) return {};
  return unescapeAttribute(fragment.mid(from, close - from));
}
