#include "trading/trading_rules.h"

#include <gtest/gtest.h>

TEST(TradingRules, TraderPlatesReloadOnlyForAVerifiedTradingTab) {
  EXPECT_TRUE(ShouldReloadTraderPlates(true, false, true, QStringLiteral("t")));
  EXPECT_TRUE(ShouldReloadTraderPlates(false, true, true, QStringLiteral("t")));
  EXPECT_FALSE(ShouldReloadTraderPlates(false, false, true, QStringLiteral("t")));
  EXPECT_FALSE(ShouldReloadTraderPlates(true, true, true, QString()));
  EXPECT_FALSE(ShouldReloadTraderPlates(true, true, false, QStringLiteral("t")));
}
