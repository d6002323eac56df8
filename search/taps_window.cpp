// Telling a tap on a plate row from a drag or a scroll.
#include "app/tform1.h"
#include "search/plate_list.h"
#include "search/result_row.h"
#include "search/tap_rule.h"

void TForm1::ResultItemMouseDown(ResultRow* sender, QPointF pos) {
  FResultPressList = nullptr;
  FResultPressViewportY = 0;
  FResultGestureMoved = false;
  FResultPressedItem = nullptr;
  FResultPressedGrouped = false;
  FResultPressX = pos.x();
  FResultPressY = pos.y();
  if (!sender) return;
  FResultPressedItem = sender;
  if (auto* list = static_cast<PlateList*>(FindAncestorOfClass(sender, &PlateList::staticMetaObject))) {
    FResultPressList = list;
    FResultPressViewportY = list->viewportY();
  }
  FResultPressedGrouped = sender->tagNumber() > 1;
}

void TForm1::ResultItemMouseUp(ResultRow* sender, QPointF pos) {
  Q_UNUSED(sender);
  TapGesture gesture;
  gesture.pressX = FResultPressX;
  gesture.pressY = FResultPressY;
  gesture.hasList = !FResultPressList.isNull();
  gesture.pressViewportY = FResultPressViewportY;
  gesture.moved = FResultGestureMoved;
  const double currentY = FResultPressList ? FResultPressList->viewportY() : 0;
  const bool moved = GestureMoved(gesture, pos.x(), pos.y(), currentY);
  // The pressed row may have been destroyed meanwhile (the list was refilled);
  // the guarded pointer is then null and nothing is done.
  ResultRow* row = FResultPressedItem.data();
  FResultPressedItem = nullptr;
  FResultGestureMoved = false;
  if (moved || !row) return;
  if (FResultPressedGrouped) {
    listClick(row);
  } else {
    rangeItemClick(row);
  }
}

void TForm1::ResultListViewportPositionChange(QPointF oldPos, QPointF newPos, bool contentSizeChanged) {
  if (ViewportChangeMarksMove(oldPos.y(), newPos.y(), contentSizeChanged)) FResultGestureMoved = true;
}
