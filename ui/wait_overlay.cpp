#include "ui/wait_overlay.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <vector>

#include "ui/accessibility.h"
#include "ui/colours.h"
#include "ui/rounded_card.h"
#include "ui/spinner.h"
#include "ui/style.h"

namespace {

constexpr CardButtonStyle kCancelStyle{colours::kUnselectedFill, colours::kChoiceBorder, 6, 14, true,
                                       colours::kTextBright};
constexpr int kCancelWidth = 120;
constexpr int kCancelHeight = 36;

}  // namespace

OverlayPanel::OverlayPanel(QWidget* parent, WaitOverlay& overlay) : QWidget(parent), overlay_(overlay) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoMousePropagation);
}

void OverlayPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Argb(colours::kOverlay));
}

bool OverlayPanel::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) overlay_.cancel();
      event->accept();
      return true;
    case QEvent::ShortcutOverride:
      // Quitting is the one shortcut a wait does not hold back.
      if (static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Q)) {
        return QWidget::event(event);
      }
      event->accept();
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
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
    : waitBox(new OverlayPanel(window, *this)), waitWheel(new Spinner(waitBox)), Label3(nullptr) {
  waitBox->setObjectName(QStringLiteral("waitBox"));
  waitBox->setAccessibleName(QStringLiteral("Please wait"));
  waitBox->hide();
  waitWheel->setObjectName(QStringLiteral("waitWheel"));
  waitWheel->setGeometry(181, 205, 32, 32);
  waitWheel->hide();
  Label3 = MakeLabel(waitBox, QStringLiteral("Label3"), LoadingCaption(), 14, colours::kTextBright);
  Label3->setGeometry(137, 243, 120, 22);
  Label3->setAlignment(Qt::AlignCenter);
  WaitCancelCard =
      MakeCardButton(waitBox, QStringLiteral("WaitCancelCard"), QString(), QStringLiteral("Cancel"), kCancelStyle);
  WaitCancelCard->setAccessibleDescription(QStringLiteral("Stops waiting (Esc)"));
  // The panel keeps the keyboard: Esc reaches it there.
  WaitCancelCard->setFocusPolicy(Qt::NoFocus);
  WaitCancelCard->hide();
  QObject::connect(WaitCancelCard, &RoundedCard::clicked, waitBox, [this] { cancel(); });
}

int WaitOverlay::acquire(const QString& caption, OverlayPlacement placement, std::function<void()> cancel) {
  if (shares_.empty()) {
    captionBefore_ = Label3->text();
    focusBefore_ = QApplication::focusWidget();
    waitBox->setGeometry(waitBox->parentWidget()->rect());
    waitBox->show();
    waitBox->raise();
    waitBox->setFocus(Qt::OtherFocusReason);
    waitWheel->show();
    waitWheel->setSpinning(true);
  }
  const int share = nextShare_++;
  shares_.emplace(share, std::move(cancel));
  setCaption(caption);
  place(placement);
  showCancelIfAny();
  return share;
}

void WaitOverlay::release(int share, Release how) {
  if (shares_.erase(share) == 0) return;
  if (!shares_.empty()) {
    showCancelIfAny();
    return;
  }
  waitWheel->setSpinning(false);
  waitWheel->hide();
  WaitCancelCard->hide();
  const bool hadFocus = waitBox->hasFocus();
  waitBox->hide();
  switch (how) {
    case Release::ResetCaption:
      Label3->setText(LoadingCaption());
      break;
    case Release::KeepCaption:
      break;
    case Release::AsBefore:
      Label3->setText(captionBefore_);
      break;
  }
  // The keyboard goes back where it was, if that is still on screen: a list
  // that loaded more rows keeps it. (What a reply shows may move it on.)
  if (hadFocus && focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled()) {
    focusBefore_->setFocus(Qt::OtherFocusReason);
  }
}

bool WaitOverlay::isShown() const {
  return waitBox->isVisible();
}

bool WaitOverlay::isCancellable() const {
  if (shares_.empty()) return false;
  for (const auto& [share, stop] : shares_) {
    if (!stop) return false;
  }
  return true;
}

void WaitOverlay::cancel() {
  if (!isCancellable()) return;
  // Each stop gives its share back, which changes the map: stop a copy.
  std::vector<std::function<void()>> stops;
  for (const auto& [share, stop] : shares_) stops.push_back(stop);
  for (const auto& stop : stops) stop();
}

void WaitOverlay::showCancelIfAny() {
  WaitCancelCard->setVisible(isCancellable());
  if (WaitCancelCard->isVisible()) placeCancel();
}

void WaitOverlay::setCaption(const QString& caption) {
  Label3->setText(caption);
  // Said aloud by a screen reader while the window waits.
  if (waitBox->isVisible()) Announce(Label3);
}

QString WaitOverlay::caption() const {
  return Label3->text();
}

bool WaitOverlay::isSpinning() const {
  return waitWheel->isSpinning();
}

void WaitOverlay::raise() {
  waitBox->raise();
}

void WaitOverlay::place(OverlayPlacement placement) {
  switch (placement) {
    case OverlayPlacement::Centred:
      placeCentred();
      break;
    case OverlayPlacement::Search:
      placeForSearch();
      break;
    case OverlayPlacement::Wide:
      placeWide();
      break;
  }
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
  placeCancel();
}

void WaitOverlay::placeCentred() {
  const int w = waitBox->width();
  const int h = waitBox->height();
  const int sx = (w - waitWheel->width()) / 2;
  const int sy = (h - waitWheel->height()) / 2 - 18;
  waitWheel->move(sx, sy);
  Label3->setGeometry((w - 120) / 2, sy + waitWheel->height() + 6, 120, 22);
  placeCancel();
}

void WaitOverlay::placeWide() {
  placeCentred();
  const QRect caption = Label3->geometry();
  Label3->setGeometry(16, caption.y(), waitBox->width() - 32, caption.height());
}

void WaitOverlay::placeCancel() {
  // Under the caption, clear of a wrapped search caption's second line.
  const QRect caption = Label3->geometry();
  WaitCancelCard->setGeometry((waitBox->width() - kCancelWidth) / 2, caption.bottom() + 14, kCancelWidth,
                              kCancelHeight);
}

void WaitOverlay::cover(const QRect& rect) {
  waitBox->setGeometry(rect);
  placeCancel();
}
