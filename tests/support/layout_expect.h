#pragma once

#include <gtest/gtest.h>

#include <QRectF>
#include <string>

#include "service/layout_units.h"

// A rectangle of a layout rule: each length within `tolerance` of the rule's
// number, and held in single precision as every stored length is.
inline void ExpectRect(const QRectF& actual, const QRectF& expected, const std::string& what,
                       double tolerance = 1e-4) {
  EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what << " x";
  EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what << " y";
  EXPECT_NEAR(actual.width(), expected.width(), tolerance) << what << " width";
  EXPECT_NEAR(actual.height(), expected.height(), tolerance) << what << " height";
  for (double v : {actual.x(), actual.y(), actual.width(), actual.height()}) {
    EXPECT_EQ(v, StoreF(v)) << what << " is not held in single precision";
  }
}
