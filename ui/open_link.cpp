#include "ui/open_link.h"

#include "service/links.h"
#include "service/service_text.h"
#include "ui/page_host.h"

bool OpenLink(const TPlatform& platform, const QString& link) {
  if (TrimControl(link).isEmpty()) return false;
  if (!IsOpenableLinkScheme(link)) return false;
  return platform.openLink && platform.openLink(link);
}

void OpenPlateLink(PageHost& host, const QString& rowLink) {
  const QString link = TrimControl(rowLink);
  if (link.isEmpty()) {
    host.showMessage(NoLinkMessage());
    return;
  }
  if (!OpenLink(host.platform(), link)) host.showMessage(UnableToOpenMessage(link));
}
