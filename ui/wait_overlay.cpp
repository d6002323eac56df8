#include "ui/wait_overlay.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include "ui/accessibility.h"
#include "ui/colours.h"
#include "ui/spinner.h"
#include "ui/style.h"

OverlayPanel::OverlayPanel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoMousePropagation);
}

void OverlayPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Argb(colours::kOverlay));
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

WaitOverlay::WaitOverlay(QWidget* window)
    : waitBox(new OverlayPanel(window)), waitWheel(new Spinner(waitBox)), Label3(nullptr) {
  waitBox->setObjectName(QStringLiteral("waitBox"));
  waitBox->setAccessibleName(QStringLiteral("Please wait"));
  waitBox->hide();
  waitWheel->setObjectName(QStringLiteral("waitWheel"));
  waitWheel->setGeometry(181, 205, 32, 32);
  waitWheel->hide();
  Label3 = MakeLabel(waitBox, QStringLiteral("Label3"), LoadingCaption(), 14, colours::kTextBright);
  Label3->setGeometry(137, 243, 120, 22);
  Label3->setAlignment(Qt::AlignCenter);
}

void WaitOverlay::show(const QString& caption) {
  waitBox->setGeometry(waitBox->parentWidget()->rect());
  waitBox->show();
  waitBox->raise();
  waitBox->setFocus(Qt::OtherFocusReason);
  waitWheel->show();
  waitWheel->setSpinning(true);
  setCaption(caption);
}

void WaitOverlay::hide(bool resetCaption) {
  waitWheel->setSpinning(false);
  waitWheel->hide();
  waitBox->hide();
  if (resetCaption) Label3->setText(LoadingCaption());
}

bool WaitOverlay::isShown() const {
  return waitBox->isVisible();
}

void WaitOverlay::setCaption(const QString& caption) {
  Label3->setText(caption);
  // Said aloud by a screen reader while the window waits.
  if (waitBox->isVisible()) Announce(Label3);
}

QString WaitOverlay::caption() const {
  return Label3->text();
}

void WaitOverlay::restoreCaption(const QString& caption) {
  Label3->setText(caption);
}

bool WaitOverlay::isSpinning() const {
  return waitWheel->isSpinning();
}

void WaitOverlay::raise() {
  waitBox->raise();
}

void WaitOverlay::placeForSearch() {
  const int w = waitBox->width();
  const int h = waitBox->height();
  Label3->setWordWrap(true);
  Label3->setAlignment(Qt::AlignCenter);
  const int sx = (w - waitWheel->width()) / 2;
  const int sy = (h - waitWheel->height()) / 2 - 28;
  waitWheel->move(sx, sy);
  Label3->setGeometry(16, sy + waitWheel->height() + 6, w - 32, 52);
}

void WaitOverlay::placeCentred() {
  const int w = waitBox->width();
  const int h = waitBox->height();
  const int sx = (w - waitWheel->width()) / 2;
  const int sy = (h - waitWheel->height()) / 2 - 18;
  waitWheel->move(sx, sy);
  Label3->setGeometry((w - 120) / 2, sy + waitWheel->height() + 6, 120, 22);
}

void WaitOverlay::placeWide() {
  placeCentred();
  const QRect caption = Label3->geometry();
  Label3->setGeometry(16, caption.y(), waitBox->width() - 32, caption.height());
}

void WaitOverlay::cover(const QRect& rect) {
  waitBox->setGeometry(rect);
}
