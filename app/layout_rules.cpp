#include "app/layout_rules.h"

#include <algorithm>

SearchPageLayout ComputeSearchPageLayout(double width, double height) {
  SearchPageLayout l;
  l.scale = std::clamp(width / 382.0, 1.0, 1.45);
  l.fullWidth = StoreF(width - 24);
  l.budgetWidth = StoreF((width - 24 - 18) / 4);
  for (int i = 0; i < 4; ++i) l.budgetX[i] = StoreF(12 + i * (l.budgetWidth + 6));
  l.accuracyWidth = StoreF((width - 24 - 12) / 3);
  for (int i = 0; i < 3; ++i) l.accuracyX[i] = StoreF(12 + i * (l.accuracyWidth + 6));
  l.ageCardHeight = height < 430 ? 105 : (height < 520 ? 155 : 212);
  return l;
}
