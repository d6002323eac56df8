// The trader scripts' text replies and the plate list, scanned without a parser.

#include "fuzz/fuzz_support.h"
#include "service/service_text.h"
#include "trading/trader_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = BytesToText(fuzz::Bytes(data, size));

  const TraderReplyKind kind = ClassifyTraderReply(text);
  FUZZ_EXPECT((kind == TraderReplyKind::Ok) == text.startsWith(QStringLiteral("OK|")));
  const QString token = ExtractTraderToken(text);
  if (kind == TraderReplyKind::Ok) FUZZ_EXPECT(text.mid(3).startsWith(token));
  (void)TraderReplyRest(text);

  const QString list = PlateListText(text);
  switch (ClassifyPlateListReply(list)) {
    case PlateListReplyKind::Error:
      (void)SaysNotVerified(PlateListErrorMessage(list));
      break;
    case PlateListReplyKind::Plates:
      for (const TraderPlate& plate : ParseTraderPlateList(list)) {
        FUZZ_EXPECT(plate.id > 0);
        FUZZ_EXPECT(!plate.vrm.isEmpty());
      }
      break;
    case PlateListReplyKind::Unexpected:
      break;
  }
  return 0;
}
