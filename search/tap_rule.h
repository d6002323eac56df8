#pragma once

// When does a press and release on a plate row count as a tap?
inline constexpr double kTapSlop = 8;             // pointer travel allowed, px
inline constexpr double kScrollMarkThreshold = 1; // viewport moves above this mark the gesture
inline constexpr double kReleaseScrollSlop = 3;   // offset difference allowed at release

// A viewport change marks the gesture as moved unless it came from the content
// resizing or moved by 1 px or less.
bool ViewportChangeMarksMove(double oldY, double newY, bool contentSizeChanged);

struct TapGesture {
  double pressX = 0;
  double pressY = 0;
  bool hasList = false;
  double pressViewportY = 0;
  bool moved = false;
};

// True when the release ends a drag or scroll rather than a tap.
bool GestureMoved(const TapGesture& gesture, double releaseX, double releaseY, double currentViewportY);
