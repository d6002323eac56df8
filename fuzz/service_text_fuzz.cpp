// The text routines every exchange uses: reply bodies as text, form encoding of
// what the user typed, and attributes picked out of markup fragments. The first
// line of an input is the attribute name, the rest the fragment and the text.

#include "fuzz/fuzz_support.h"
#include "service/service_text.h"

namespace {

bool IsFormCharacter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
         u == '_' || u == '~' || u == '+' || u == '%';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const fuzz::Split input = fuzz::SplitLines(bytes, 1);
  const QString name = QString::fromUtf8(input.lines[0]);
  const QString text = QString::fromUtf8(input.rest);

  FUZZ_EXPECT(IsTrimmed(BytesToText(bytes)));
  FUZZ_EXPECT(IsTrimmed(TrimControl(text)));

  // Form encoding keeps only unreserved characters and decodes to the same bytes.
  const QString encoded = UrlEncode(text);
  for (const QChar c : encoded) FUZZ_EXPECT(IsFormCharacter(c));
  QByteArray decoded = encoded.toLatin1();
  decoded.replace('+', ' ');
  FUZZ_EXPECT(QByteArray::fromPercentEncoding(decoded) == text.toUtf8());

  const QString value = ExtractAttribute(text, name);
  if (!value.isEmpty()) FUZZ_EXPECT(text.contains(name + QStringLiteral("=\"")));
  return 0;
}
