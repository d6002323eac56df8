// Search replies: the body of "rmsearch_beta.php" as any server could send it.
// Each body is read twice, once for the criteria the window starts with and once
// for the widest criteria, under which every well-formed row is kept.

#include "fuzz/fuzz_support.h"
#include "search/criteria.h"
#include "search/search_results.h"
#include "service/failure.h"

namespace {

void Check(const SearchResultData& data) {
  bool anyMirror = false;
  for (const PlateData& row : data.rows) {
    FUZZ_EXPECT(row.groupSize > 0);
    FUZZ_EXPECT(!row.emode.isEmpty());
    FUZZ_EXPECT(row.lowText.startsWith(QStringLiteral("£")));
    if (row.groupSize == 1) FUZZ_EXPECT(!row.plateText.contains(QLatin1Char(' ')));
    anyMirror = anyMirror || row.mirror;
  }
  FUZZ_EXPECT(data.anyMirror == anyMirror);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body = fuzz::Bytes(data, size);
  const SearchRequest usual{QStringLiteral("ROSE"), 3000, 2, 0};
  const SearchRequest widest{QStringLiteral("ROSE"), kBudgetUnlimited, 20, 32767};
  for (const SearchRequest& sent : {usual, widest}) {
    try {
      Check(ParseSearchResults(body, sent, fuzz::UkLocale()));
    } catch (const ServiceError&) {
      // Not XML, or no document: the window reports it.
    }
  }
  return 0;
}
