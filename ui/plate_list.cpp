#include "ui/plate_list.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>

#include "ui/plate_row.h"
#include "ui/style.h"

PlateList::PlateList(QWidget* parent, const QString& name)
    : QScrollArea(parent), container_(new QWidget), drag_(verticalScrollBar()) {
  setObjectName(name);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(false);
  container_->setObjectName(name + QStringLiteral("Content"));
  container_->setAutoFillBackground(false);
  setWidget(container_);
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(26);
  setFocusPolicy(Qt::StrongFocus);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    const int old = lastValue_;
    lastValue_ = value;
    Q_EMIT viewportPositionChanged(QPointF(0, old), QPointF(0, value), contentChanging_);
  });
}

void PlateList::addRow(ResultRow* row) {
  row->setParent(container_);
  row->installEventFilter(this);
  rows_.append(row);
  row->setAlternate(alternating_ && rows_.size() % 2 == 0);
  // The row knows its width at once: builders size parts of it from that width.
  row->setGeometry(0, static_cast<int>(contentHeight_), width(), row->rowHeight());
  contentHeight_ += row->rowHeight();
  row->show();
  if (updateDepth_ == 0) relayout();
}

void PlateList::clear() {
  highlighted_ = -1;
  const QList<ResultRow*> old = rows_;
  rows_.clear();
  contentHeight_ = 0;
  for (ResultRow* row : old) {
    row->hide();
    row->deleteLater();
  }
  relayout();
  // A list that is filled anew starts at the top, also when it was emptied while
  // hidden (a hidden scroll area may not clamp its offset by itself).
  contentChanging_ = true;
  verticalScrollBar()->setValue(0);
  contentChanging_ = false;
}

// Painting needs no suspending: it waits for the event loop, which does not run
// while rows are added. (Toggling the list's updates would visit every row, so
// appending to a long list would grow slower with its length.)
void PlateList::beginUpdate() {
  ++updateDepth_;
}

void PlateList::endUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) relayout();
}

void PlateList::setHighlightedRow(int index) {
  if (rows_.isEmpty()) {
    highlighted_ = -1;
    return;
  }
  index = std::clamp(index, 0, static_cast<int>(rows_.size()) - 1);
  if (highlighted_ >= 0 && highlighted_ < rows_.size()) rows_[highlighted_]->setHighlighted(false);
  highlighted_ = index;
  ResultRow* row = rows_[index];
  row->setHighlighted(true);
  ensureWidgetVisible(row, 0, 0);
}

void PlateList::keyPressEvent(QKeyEvent* event) {
  const int page = std::max(1, static_cast<int>(visibleHeight() / 52));
  switch (event->key()) {
    case Qt::Key_Down:
      setHighlightedRow(highlighted_ + 1);
      if (highlighted_ == count() - 1) Q_EMIT endReached();
      break;
    case Qt::Key_Up:
      setHighlightedRow(std::max(0, highlighted_ - 1));
      break;
    case Qt::Key_PageDown:
      setHighlightedRow(highlighted_ + page);
      if (highlighted_ == count() - 1) Q_EMIT endReached();
      break;
    case Qt::Key_PageUp:
      setHighlightedRow(std::max(0, highlighted_ - page));
      break;
    case Qt::Key_Home:
      setHighlightedRow(0);
      break;
    case Qt::Key_End:
      setHighlightedRow(static_cast<int>(rows_.size()) - 1);
      if (count() > 0) Q_EMIT endReached();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (highlighted_ >= 0 && highlighted_ < rows_.size()) {
        // Alt+Enter asks for the row's details, as it asks for properties elsewhere.
        if (event->modifiers() & Qt::AltModifier) {
          Q_EMIT rowDetailsRequested(rows_[highlighted_]);
        } else {
          Q_EMIT rowActivated(rows_[highlighted_]);
        }
      }
      break;
    default:
      QScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void PlateList::focusInEvent(QFocusEvent* event) {
  QScrollArea::focusInEvent(event);
  // Arriving with the keyboard, the first row is the one to act on.
  if (highlighted_ < 0 && !rows_.isEmpty() && event->reason() != Qt::MouseFocusReason) setHighlightedRow(0);
}

double PlateList::viewportY() const {
  return verticalScrollBar()->value();
}

void PlateList::setViewportY(double y) {
  verticalScrollBar()->setValue(static_cast<int>(y));
}

double PlateList::visibleHeight() const {
  return height();
}

void PlateList::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  relayout();
}

void PlateList::relayout() {
  contentChanging_ = true;
  // No frame and no scroll bars: the viewport is as wide as the list, also
  // before the list has been shown.
  const int w = width();
  int y = 0;
  for (ResultRow* row : rows_) {
    const int h = row->rowHeight();
    if (row->geometry() != QRect(0, y, w, h)) row->setGeometry(0, y, w, h);
    y += h;
  }
  contentHeight_ = y;
  container_->resize(w, std::max(y, 1));
  contentChanging_ = false;
}

bool PlateList::eventFilter(QObject* watched, QEvent* event) {
  // Rows keep their presses (a tap is told apart from a drag by the tap rule).
  drag_.handle(event);
  return QScrollArea::eventFilter(watched, event);
}

ListPage::ListPage(const QString& name, const QString& listName, const QString& disclaimerName)
    : list_(new PlateList(this, listName)), disclaimer_(new QLabel(this)) {
  setObjectName(name);
  list_->setAlternatingRowColors(true);
  disclaimer_->setObjectName(disclaimerName);
  disclaimer_->setTextFormat(Qt::PlainText);
  disclaimer_->setWordWrap(true);
  disclaimer_->setAlignment(Qt::AlignCenter);
  SetFontSize(disclaimer_, 10);
  SetTextColour(disclaimer_, colours::kTextMuted);
  disclaimer_->setText(PlainDisclaimer());
}

void ListPage::setDisclaimerHeight(int height) {
  disclaimerHeight_ = height;
  relayout();
}

void ListPage::setAction(QWidget* action, int width) {
  action_ = action;
  actionWidth_ = width;
  relayout();
}

void ListPage::relayout() {
  const int w = width();
  const int h = height();
  list_->setGeometry(0, 4, w, std::max(0, h - 4 - disclaimerHeight_));
  // The action keeps the right of the disclaimer's line; the words take the rest.
  const int room = action_ ? actionWidth_ + 12 : 0;
  disclaimer_->setGeometry(0, h - disclaimerHeight_, std::max(0, w - room), disclaimerHeight_);
  if (action_) {
    const int actionHeight = std::min(26, disclaimerHeight_ - 4);
    action_->setGeometry(w - actionWidth_ - 6, h - disclaimerHeight_ + (disclaimerHeight_ - actionHeight) / 2,
                         actionWidth_, actionHeight);
  }
}

void ListPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}
