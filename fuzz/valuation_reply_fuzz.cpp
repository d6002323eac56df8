// Valuation replies: the body of "value_v2.php", turned into the tab's texts.

#include "fuzz/fuzz_support.h"
#include "service/failure.h"
#include "valuation/valuation_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const ValuationReply reply = ParseValuationReply(fuzz::Bytes(data, size));
    if (reply.error) return 0;
    const ValuationView view = BuildValuationView(reply);
    // The memos always have their fixed number of lines.
    FUZZ_EXPECT(view.details.size() == 9);
    FUZZ_EXPECT(view.market.size() == 4);
    FUZZ_EXPECT(view.score.size() == 3);
    FUZZ_EXPECT(view.lowLabel.startsWith(QStringLiteral("Low\r\n")));
    (void)MemoText(view.details);
  } catch (const ServiceError&) {
    // Not a document: the tab reports it.
  }
  return 0;
}
