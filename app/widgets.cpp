#include "app/widgets.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>
#include <cmath>

void SetFontSize(QWidget* widget, double size) {
  if (!widget) return;
  QFont font = widget->font();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  widget->setFont(font);
  widget->setProperty("tarnwickFontSize", size);
}

double FontSizeOf(const QWidget* widget) {
  const QVariant v = widget->property("tarnwickFontSize");
  return v.isValid() ? v.toDouble() : widget->font().pixelSize();
}

RoundedCard::RoundedCard(QWidget* parent, const QString& name, quint32 fill, quint32 stroke, double radius)
    : QWidget(parent), fill_(fill), stroke_(stroke), radius_(radius) {
  setObjectName(name);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void RoundedCard::setFill(quint32 argb) {
  if (fill_ == argb) return;
  fill_ = argb;
  update();
}

void RoundedCard::setStroke(quint32 argb) {
  stroke_ = argb;
  update();
}

void RoundedCard::setRadius(double radius) {
  radius_ = radius;
  update();
}

void RoundedCard::setClickable(bool clickable) {
  clickable_ = clickable;
  setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void RoundedCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = Argb(fill_);
  if (pressed_) fill = fill.lighter(120);
  p.setPen(QPen(Argb(stroke_), 1));
  p.setBrush(fill);
  p.drawRoundedRect(r, radius_, radius_);
}

void RoundedCard::mousePressEvent(QMouseEvent* event) {
  if (!clickable_ || event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  update();
  event->accept();
}

void RoundedCard::mouseReleaseEvent(QMouseEvent* event) {
  if (!clickable_ || !pressed_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  update();
  event->accept();
  if (rect().contains(event->position().toPoint())) Q_EMIT clicked();
}

void KeepFillingParent(QWidget* child, int inset) {
  struct Filler : QObject {
    QWidget* child;
    int inset;
    Filler(QWidget* c, int i) : QObject(c), child(c), inset(i) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Resize) {
        child->setGeometry(static_cast<QWidget*>(watched)->rect().adjusted(inset, inset, -inset, -inset));
      }
      return false;
    }
  };
  child->parentWidget()->installEventFilter(new Filler(child, inset));
}

RoundedCard* MakeCardButton(QWidget* parent, const QString& cardName, const QString& textName,
                            const QString& caption, quint32 fill, quint32 stroke, double radius,
                            double fontSize, bool bold, quint32 textColor) {
  auto* card = new RoundedCard(parent, cardName, fill, stroke, radius);
  card->setClickable(true);
  auto* text = new QLabel(caption, card);
  text->setObjectName(textName);
  text->setAlignment(Qt::AlignCenter);
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont f = text->font();
  f.setBold(bold);
  text->setFont(f);
  SetFontSize(text, fontSize);
  QPalette pal = text->palette();
  pal.setColor(QPalette::WindowText, Argb(textColor));
  text->setPalette(pal);
  KeepFillingParent(text);
  return card;
}

Spinner::Spinner(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  timer_.setInterval(40);
  connect(&timer_, &QTimer::timeout, this, [this] {
    angle_ = (angle_ + 30) % 360;
    update();
  });
}

void Spinner::setSpinning(bool spinning) {
  if (spinning) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

void Spinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = QRectF(rect()).center();
  const double r = std::min(width(), height()) / 2.0;
  for (int i = 0; i < 12; ++i) {
    const double a = (angle_ + i * 30) * M_PI / 180.0;
    QColor col(0xFF, 0xD7, 0x00);
    col.setAlphaF(0.15 + 0.85 * (i / 11.0));
    p.setPen(QPen(col, std::max(2.0, r / 5), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 0.45, c + QPointF(std::cos(a), std::sin(a)) * r * 0.85);
  }
}

OverlayPanel::OverlayPanel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoMousePropagation);
}

void OverlayPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x0B, 0x0E, 0x12, 204));  // opacity 0.8
}

bool OverlayPanel::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
      event->accept();
      return true;
    default:
      return QWidget::event(event);
  }
}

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

QSize TabBar::minimumTabSizeHint(int) const { return {40, tabHeight_}; }

void TabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Argb(0xFF101419));
  for (int i = 0; i < count(); ++i) {
    const QRect r = tabRect(i);
    const bool active = i == currentIndex();
    if (active) p.fillRect(r, Argb(0xFF181C21));
    p.setPen(active ? Argb(0xFFF1F3F5) : Argb(0xFF9AA3AD));
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(active);
    p.setFont(f);
    p.drawText(r.adjusted(4, 0, -4, -3), Qt::AlignCenter, tabText(i));
    if (active) p.fillRect(QRect(r.left() + 10, r.bottom() - 2, r.width() - 20, 3), Argb(0xFFFFD700));
  }
  p.fillRect(QRect(0, height() - 1, width(), 1), Argb(0xFF2A2F36));
}

TabWidget::TabWidget(QWidget* parent) : QTabWidget(parent), bar_(new TabBar(this)) {
  setTabBar(bar_);
  setDocumentMode(true);
  setTabPosition(QTabWidget::North);
}
