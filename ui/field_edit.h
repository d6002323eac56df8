#pragma once

#include <QLineEdit>

// The product's text field: a dark rounded box with a grey border that turns
// blue while the field has the keyboard; disabled, it sinks into its card.
// Painted directly rather than by a style sheet, which would cost every window
// that shows one a style of its own.
class FieldEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit FieldEdit(QWidget* parent = nullptr, int horizontalPadding = 8);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
