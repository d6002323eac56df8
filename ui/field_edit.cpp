#include "ui/field_edit.h"

#include <QPainter>

#include "service/ini_file.h"
#include "ui/colours.h"

FieldEdit::FieldEdit(QWidget* parent, int horizontalPadding) : QLineEdit(parent) {
  setFrame(false);
  setTextMargins(horizontalPadding, 0, horizontalPadding, 0);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Text, Argb(colours::kTextBright));
  pal.setColor(QPalette::Disabled, QPalette::Text, Argb(colours::kTextHint));
  pal.setColor(QPalette::PlaceholderText, Argb(colours::kTextDim));
  setPalette(pal);
}

void FieldEdit::paintEvent(QPaintEvent* event) {
  {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const quint32 border = hasFocus() && isEnabled() ? colours::kPrimaryBorder : colours::kCardBorder;
    p.setPen(QPen(Argb(border), 1));
    p.setBrush(Argb(isEnabled() ? colours::kInsetFill : colours::kCardFill));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }
  QLineEdit::paintEvent(event);
}

SingleLineValidator::SingleLineValidator(QObject* parent) : QValidator(parent) {}

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
  if (HasControlCharacters(input)) {
    pos = static_cast<int>(WithoutControlCharacters(input.left(pos)).size());
    input = WithoutControlCharacters(input);
  }
  return Acceptable;
}
