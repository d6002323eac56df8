#include "details/shortlist_layout.h"

#include <algorithm>

#include "service/layout_units.h"

namespace {
constexpr double kMargin = 12;
constexpr double kListMargin = 6;
constexpr double kTitleTop = 8;
constexpr double kTitleHeight = 34;
constexpr double kButtonHeight = 42;
constexpr double kStatusHeight = 22;
constexpr double kGap = 4;
constexpr double kSortHeight = 28;
}  // namespace

ShortlistLayout ComputeShortlistLayout(double width, double height, bool sortable) {
  ShortlistLayout l;
  const double full = std::max(0.0, width - 2 * kMargin);
  l.title = QRectF(kMargin, kTitleTop, full, kTitleHeight);
  double titleBottom = l.title.bottom();
  if (sortable) {
    // Three equal buttons across the width, 4 apart.
    const double w = StoreF(std::max(0.0, (full - 2 * kGap) / 3));
    for (int i = 0; i < 3; ++i) {
      l.sortButtons[i] = StoreRect(kMargin + i * (w + kGap), titleBottom + 2, w, kSortHeight);
    }
    titleBottom = l.sortButtons[0].bottom();
  }
  l.exportButton = QRectF(kMargin, height - kMargin - kButtonHeight, full, kButtonHeight);
  l.status = QRectF(kMargin, l.exportButton.top() - kGap - kStatusHeight, full, kStatusHeight);
  const double listTop = titleBottom + kListMargin;
  l.list = QRectF(kListMargin, listTop, std::max(0.0, width - 2 * kListMargin),
                  std::max(0.0, l.status.top() - kListMargin - listTop));
  l.empty = QRectF(l.list.left() + kMargin, l.list.top(), std::max(0.0, l.list.width() - 2 * kMargin), l.list.height());
  return l;
}
