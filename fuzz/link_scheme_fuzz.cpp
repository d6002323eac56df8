// Links from the service before they are handed to the system: exactly the web,
// mail and phone schemes pass, in any letter case, after blanks are trimmed.

#include "fuzz/fuzz_support.h"
#include "service/links.h"
#include "service/service_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString link = QString::fromUtf8(fuzz::Bytes(data, size));
  const QString lower = TrimControl(link).toLower();
  bool allowed = false;
  for (const char* scheme : {"http:", "https:", "mailto:", "tel:"}) {
    allowed = allowed || lower.startsWith(QLatin1String(scheme));
  }
  FUZZ_EXPECT(IsOpenableLinkScheme(link) == allowed);
  return 0;
}
