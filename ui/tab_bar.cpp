#include "ui/tab_bar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "ui/colours.h"
#include "ui/style.h"

TabBar::TabBar(QWidget* parent) : QTabBar(parent) {
  setExpanding(true);
  setDrawBase(false);
  setElideMode(Qt::ElideRight);
  setUsesScrollButtons(false);
  setCursor(Qt::PointingHandCursor);
}

void TabBar::setTabHeight(int height) {
  if (tabHeight_ == height) return;
  tabHeight_ = height;
  updateGeometry();
  update();
}

QSize TabBar::tabSizeHint(int index) const {
  const int n = std::max(1, count());
  const int w = parentWidget() ? parentWidget()->width() / n : QTabBar::tabSizeHint(index).width();
  return {std::max(60, w), tabHeight_};
}

QSize TabBar::minimumTabSizeHint(int) const {
  return {40, tabHeight_};
}

void TabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Argb(colours::kTabStrip));
  for (int i = 0; i < count(); ++i) {
    const QRect r = tabRect(i);
    const bool active = i == currentIndex();
    if (active) p.fillRect(r, Argb(colours::kCardFill));
    p.setPen(active ? Argb(colours::kTextBright) : Argb(colours::kTextMuted));
    QFont f = font();
    f.setBold(active);
    // The caption shrinks a little rather than being cut on a narrow window.
    const QRect box = r.adjusted(3, 0, -3, -3);
    f.setPixelSize(static_cast<int>(FittingFontSize(f, tabText(i), box.width(), 14, 10)));
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, tabText(i));
    if (active) p.fillRect(QRect(r.left() + 10, r.bottom() - 2, r.width() - 20, 3), Argb(colours::kAccentGold));
  }
  p.fillRect(QRect(0, height() - 1, width(), 1), Argb(colours::kTabStripLine));
}

TabWidget::TabWidget(QWidget* parent) : QTabWidget(parent), bar_(new TabBar(this)) {
  setTabBar(bar_);
  setDocumentMode(true);
  setTabPosition(QTabWidget::North);
}

void TabBar::mousePressEvent(QMouseEvent* event) {
  // Only the primary button picks a tab or steps back on the Search tab.
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  QTabBar::mousePressEvent(event);
}

void TabBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  QTabBar::mouseReleaseEvent(event);
}
