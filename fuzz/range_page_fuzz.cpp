// Range pages: the body of "getrange.php". The first line of an input is the
// range's mark as the search row gave it ("R0__SE_"), the second its display
// characters ("R0 SE_"), the rest the reply body.

#include "fuzz/fuzz_support.h"
#include "ranges/range_pages.h"
#include "service/failure.h"

namespace {

QString Compact(const QString& text) {
  return QString(text).remove(QLatin1Char(' '));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Split input = fuzz::SplitLines(fuzz::Bytes(data, size), 2);
  const QString mark = QString::fromUtf8(input.lines[0]);
  const QString chars = QString::fromUtf8(input.lines[1]);

  // The filled pattern is the display characters with only underscores replaced.
  const QString filled = FillRangePattern(QString::fromUtf8(input.rest.left(64)), mark, chars);
  const QString pattern = Compact(chars);
  FUZZ_EXPECT(filled.size() == pattern.size());
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    if (pattern.at(i) != QLatin1Char('_')) FUZZ_EXPECT(filled.at(i) == pattern.at(i));
  }

  try {
    const std::vector<PlateData> rows = ParseRangePage(input.rest, mark, chars, fuzz::UkLocale());
    for (const PlateData& row : rows) {
      FUZZ_EXPECT(row.plateText.size() == pattern.size());
      FUZZ_EXPECT(row.lowText.startsWith(QStringLiteral("£")));
    }
  } catch (const ServiceError&) {
    // Not XML, or no document: the range view reports it.
  }
  return 0;
}
