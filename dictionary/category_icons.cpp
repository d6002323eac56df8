#include "dictionary/category_icons.h"

#include <QString>
#include <array>

QIcon CategoryIcon(int index) {
  static const std::array<const char*, 14> names = {"animals", "arts",  "food",   "funny",   "history",
                                                    "money",   "names", "places", "premium", "professions",
                                                    "science", "sport", "trades", "vehicles"};
  if (index < 0 || index >= static_cast<int>(names.size())) return {};
  // The @2x picture next to each file serves sharp screens.
  return QIcon(QStringLiteral(":/category_icons/%1.png").arg(QLatin1String(names[static_cast<size_t>(index)])));
}
