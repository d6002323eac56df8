#include "ui/rounded_card.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "ui/style.h"

RoundedCard::RoundedCard(QWidget* parent, const QString& name, quint32 fill, quint32 stroke, double radius)
    : QWidget(parent), fill_(fill), stroke_(stroke), radius_(radius) {
  setObjectName(name);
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
  // Reached with the Tab key, not taken by a mouse click: a click acts at once.
  setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
}

void RoundedCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = Argb(fill_);
  if (pressed_) fill = fill.lighter(120);
  p.setPen(stroke_ ? QPen(Argb(stroke_), 1) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawRoundedRect(r, radius_, radius_);
  if (hasFocus() && clickable_) {
    // The keyboard's place: a gold ring just inside the edge.
    p.setPen(QPen(Argb(colours::kAccentGold), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), std::max(0.0, radius_ - 1),
                      std::max(0.0, radius_ - 1));
  }
}

void RoundedCard::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (clickable_ && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
    event->accept();
    Q_EMIT clicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

void RoundedCard::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void RoundedCard::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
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
  if (!clickable_ || !pressed_ || event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  update();
  event->accept();
  if (rect().contains(event->position().toPoint())) Q_EMIT clicked();
}

RoundedCard* MakeCardButton(QWidget* parent, const QString& cardName, const QString& textName, const QString& caption,
                            const CardButtonStyle& style) {
  auto* card = new RoundedCard(parent, cardName, style.fill, style.stroke, style.radius);
  card->setClickable(true);
  QLabel* text = MakeLabel(card, textName, caption, style.fontSize, style.textColour, style.bold);
  card->setAccessibleName(caption);
  text->setAlignment(Qt::AlignCenter);
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  KeepFillingParent(text);
  card->setCaption(text);
  return card;
}
