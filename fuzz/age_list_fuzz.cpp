// Age lists: the body of "age_data.php". The selected row, its scroll offset and
// the MaxAge value the search then sends must always agree, whatever indices the
// document holds.

#include <limits>

#include "fuzz/fuzz_support.h"
#include "search/criteria.h"
#include "service/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const std::optional<AgeListData> list = ParseAgeList(fuzz::Bytes(data, size));
    if (!list) return 0;
    const auto count = static_cast<qint64>(list->rows.size());
    if (count == 0) {
      FUZZ_EXPECT(list->selectedRow == -1);
      FUZZ_EXPECT(!list->maxAge.has_value());
      return 0;
    }
    FUZZ_EXPECT(list->selectedRow >= 0 && list->selectedRow < count);
    FUZZ_EXPECT(list->scrollOffset == list->selectedRow * kAgeRowHeight);
    FUZZ_EXPECT(list->maxAge.has_value());
    FUZZ_EXPECT(*list->maxAge == std::min<qint64>(list->selectedRow - 1, std::numeric_limits<qint16>::max()));
    for (const AgeRow& row : list->rows) {
      FUZZ_EXPECT(IsTrimmed(row.label));
      FUZZ_EXPECT(IsTrimmed(row.code));
    }
  } catch (const ServiceError&) {
    // Not well-formed: the window reports it.
  }
  return 0;
}
