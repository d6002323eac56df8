#pragma once

#include <QRectF>

// Geometry of the shortlist view, W x H: the title on top, the export button at
// the bottom with the status line above it, and the list between them (the
// empty-list text over the list, inset like the title).
struct ShortlistLayout {
  QRectF title;         // ShortlistTitle
  QRectF list;          // ShortlistList
  QRectF empty;         // ShortlistEmpty
  QRectF status;        // ShortlistStatus
  QRectF exportButton;  // ShortlistExportCard
};

ShortlistLayout ComputeShortlistLayout(double width, double height);
