#include "ui/tab_bar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "ui/colours.h"
#include "ui/style.h"

namespace {

// The Search tab's caption begins with U+2315, a small magnifier. The interface
// font has no such character: finding a font that has it means asking the
// system for fallbacks and loading a second face, at start, for one sign. It is
// drawn here instead; the caption's text stays as it is, for screen readers and
// for whoever reads the tab's text.
constexpr QChar kSearchSign(0x2315);
// The sign's advance, as a share of the font's pixel size.
constexpr double kSearchSignAdvance = 0.6;

// Draws the sign at `origin` (its left edge on the baseline) for a font of
// `px` pixels.
void DrawSearchSign(QPainter& p, const QPointF& origin, double px, bool bold, const QColor& colour) {
  const double r = px * 0.15;
  const QPointF centre = origin + QPointF(px * 0.36, -px * 0.4);
  p.save();
  p.setPen(QPen(colour, std::max(1.2, px * (bold ? 0.1 : 0.075)), Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, r, r);
  // The handle, down to the left.
  const QPointF down(-0.70710678, 0.70710678);
  p.drawLine(centre + down * r, centre + down * (r + px * 0.18));
  p.restore();
}

}  // namespace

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
    const QString text = tabText(i);
    if (!text.startsWith(kSearchSign)) {
      f.setPixelSize(static_cast<int>(FittingFontSize(f, text, box.width(), 14, 10)));
      p.setFont(f);
      p.drawText(box, Qt::AlignCenter, text);
    } else {
      const QString rest = text.mid(1);
      const int px = static_cast<int>(FittingFontSize(f, rest, box.width() - kSearchSignAdvance * 14, 14, 10));
      f.setPixelSize(px);
      p.setFont(f);
      const QFontMetricsF metrics(f);
      const double width = kSearchSignAdvance * px + metrics.horizontalAdvance(rest);
      const QPointF origin(box.left() + (box.width() - width) / 2,
                           box.top() + (box.height() + metrics.ascent() - metrics.descent()) / 2);
      DrawSearchSign(p, origin, px, active, p.pen().color());
      p.drawText(origin + QPointF(kSearchSignAdvance * px, 0), rest);
    }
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
