#pragma once

#include <QRectF>
#include <cmath>

// Lengths of the layout rules are device-independent pixels held in single
// precision: the arithmetic runs in double and each result is rounded to single
// precision when it is stored. Shared by every page's layout function (which
// live in the logic library: this header needs nothing but Qt Core).

inline double StoreF(double v) { return static_cast<double>(static_cast<float>(v)); }

inline QRectF StoreRect(double x, double y, double w, double h) { return {StoreF(x), StoreF(y), StoreF(w), StoreF(h)}; }

// A stored length on the pixel grid widgets are placed on.
inline int Px(double v) { return static_cast<int>(std::lround(v)); }
