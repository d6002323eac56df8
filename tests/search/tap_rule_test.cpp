#include "search/tap_rule.h"

#include <gtest/gtest.h>

TEST(TapRule, MovementAndScrollDecideBetweenTapAndDrag) {
  const struct {
    const char* what;
    TapGesture g;
    double rx, ry, viewportY;
    bool moved;
  } cases[] = {
      {"still", {10, 10, true, 0, false}, 10, 10, 0, false},
      {"8 px across", {10, 10, true, 0, false}, 18, 10, 0, false},
      {"8.5 px across", {10, 10, true, 0, false}, 18.5, 10, 0, true},
      {"8.5 px down", {10, 10, true, 0, false}, 10, 1.5, 0, true},
      {"marked by a scroll", {10, 10, true, 0, true}, 10, 10, 0, true},
      {"list 3 px away", {10, 10, true, 100, false}, 10, 10, 103, false},
      {"list 4 px away", {10, 10, true, 100, false}, 10, 10, 96, true},
      {"no list", {10, 10, false, 100, false}, 10, 10, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(GestureMoved(c.g, c.rx, c.ry, c.viewportY), c.moved) << c.what;
}

TEST(TapRule, ViewportChangesMarkOnlyRealScrolls) {
  EXPECT_TRUE(ViewportChangeMarksMove(0, 2, false));
  EXPECT_FALSE(ViewportChangeMarksMove(0, 1, false));
  EXPECT_FALSE(ViewportChangeMarksMove(5, 4, false));
  EXPECT_FALSE(ViewportChangeMarksMove(0, 50, true));
}
