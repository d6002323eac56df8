#include "details/shortlist_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/layout_expect.h"

TEST(ShortlistLayout, TitleOnTopButtonAtTheFootListBetween) {
  const struct {
    double w, h;
    QRectF title, list, empty, status, exportButton;
  } cases[] = {
      // The Search tab at 394 x 566 less the tab strip.
      {394, 516, {12, 8, 370, 34}, {6, 48, 382, 382}, {18, 48, 358, 382}, {12, 436, 370, 22}, {12, 462, 370, 42}},
      {1000, 650, {12, 8, 976, 34}, {6, 48, 988, 516}, {18, 48, 964, 516}, {12, 570, 976, 22}, {12, 596, 976, 42}},
      // Too small for a list: it shrinks to nothing rather than turning over.
      {100, 100, {12, 8, 76, 34}, {6, 48, 88, 0}, {18, 48, 64, 0}, {12, 20, 76, 22}, {12, 46, 76, 42}},
  };
  for (const auto& c : cases) {
    const std::string at = std::to_string(c.w) + " x " + std::to_string(c.h) + " ";
    const ShortlistLayout l = ComputeShortlistLayout(c.w, c.h);
    ExpectRect(l.title, c.title, at + "ShortlistTitle");
    ExpectRect(l.list, c.list, at + "ShortlistList");
    ExpectRect(l.empty, c.empty, at + "ShortlistEmpty");
    ExpectRect(l.status, c.status, at + "ShortlistStatus");
    ExpectRect(l.exportButton, c.exportButton, at + "ShortlistExportCard");
  }
  // Sortable: three order buttons under the title share its width, 4 apart; the
  // list starts under them, the foot stays.
  const ShortlistLayout s = ComputeShortlistLayout(394, 516, true);
  const double w = StoreF((370 - 8) / 3.0);
  for (int i = 0; i < 3; ++i) {
    ExpectRect(s.sortButtons[i], QRectF(StoreF(12 + i * (w + 4)), 44, w, 28), "sort button " + std::to_string(i));
  }
  ExpectRect(s.list, QRectF(6, 78, 382, 352), "ShortlistList under the order buttons");
  ExpectRect(s.exportButton, QRectF(12, 462, 370, 42), "ShortlistExportCard");
}
