#include "search/tap_rule.h"

#include <cmath>

bool ViewportChangeMarksMove(double oldY, double newY, bool contentSizeChanged) {
  return !contentSizeChanged && std::abs(newY - oldY) > kScrollMarkThreshold;
}

bool GestureMoved(const TapGesture& g, double releaseX, double releaseY, double currentViewportY) {
  return g.moved || std::abs(releaseX - g.pressX) > kTapSlop || std::abs(releaseY - g.pressY) > kTapSlop ||
         (g.hasList && std::abs(currentViewportY - g.pressViewportY) > kReleaseScrollSlop);
}
