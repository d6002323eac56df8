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

#include <QValidator>

// Keeps a field's text on one line: a typed or pasted line break or tab becomes
// a space and any other control character is dropped.
class SingleLineValidator : public QValidator {
  Q_OBJECT
 public:
  explicit SingleLineValidator(QObject* parent);
  State validate(QString& input, int& pos) const override;
};
