#pragma once

#include <QRectF>
#include <array>

// Geometry of the Search page for a search card of size W x H. Only the
// horizontal placement of most controls changes; the age card picks one of three
// heights and the controls below it follow.
struct SearchPageLayout {
  double scale = 1;         // font scale, 1 .. 1.45
  double fullX = 12;        // x of the full-width controls
  double fullWidth = 0;     // W - 24
  std::array<double, 4> budgetX{};
  double budgetWidth = 0;
  std::array<double, 3> accuracyX{};
  double accuracyWidth = 0;
  double ageCardHeight = 0;
};

inline constexpr double kSearchAgeCardTop = 164;

SearchPageLayout ComputeSearchPageLayout(double width, double height);

// Rounds a double to the single-precision value that is stored.
inline double StoreF(double v) { return static_cast<double>(static_cast<float>(v)); }
