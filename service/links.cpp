#include "service/links.h"

#include "service/service_text.h"

bool IsOpenableLinkScheme(const QString& link) {
  const QString trimmed = TrimControl(link);
  const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
  if (colon <= 0) return false;
  const QString scheme = trimmed.left(colon).toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto") ||
         scheme == QLatin1String("tel");
}
