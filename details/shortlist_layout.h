#pragma once

#include <QRectF>
#include <array>

// Geometry of the shortlist view, W x H: the title on top, the export button at
// the bottom with the status line above it, and the list between them (the
// empty-list text over the list, inset like the title). With `sortable`, a row
// of three order buttons under the title, the list below them. (The watched
// searches' view has the same shape, without the order buttons.)
struct ShortlistLayout {
  QRectF title;                         // ShortlistTitle
  std::array<QRectF, 3> sortButtons{};  // ShortlistSortKeptCard, …CostCard, …VsTypicalCard
  QRectF list;                          // ShortlistList
  QRectF empty;                         // ShortlistEmpty
  QRectF status;                        // ShortlistStatus
  QRectF exportButton;                  // ShortlistExportCard
};

ShortlistLayout ComputeShortlistLayout(double width, double height, bool sortable = false);
