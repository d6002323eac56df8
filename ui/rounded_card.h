#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A rounded rectangle with a fill and a border; optionally clickable anywhere.
class RoundedCard : public QWidget {
  Q_OBJECT
 public:
  RoundedCard(QWidget* parent, const QString& name, quint32 fill, quint32 stroke, double radius);
  void setFill(quint32 argb);
  quint32 fill() const { return fill_; }
  void setStroke(quint32 argb);
  quint32 stroke() const { return stroke_; }
  void setRadius(double radius);
  double radius() const { return radius_; }
  void setClickable(bool clickable);
  bool isClickable() const { return clickable_; }
  // The centred caption of a card button, if it has one.
  QLabel* caption() const { return caption_; }
  void setCaption(QLabel* caption) { caption_ = caption; }

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  quint32 fill_;
  quint32 stroke_;
  double radius_;
  bool clickable_ = false;
  bool pressed_ = false;
  QLabel* caption_ = nullptr;
};

// How a card button looks: fill, border, corner radius and its caption's face.
struct CardButtonStyle {
  quint32 fill;
  quint32 stroke;
  double radius;
  double fontSize;
  bool bold;
  quint32 textColour;
};

// A card with a centred caption (plain text) that fires on a click anywhere on it.
RoundedCard* MakeCardButton(QWidget* parent, const QString& cardName, const QString& textName, const QString& caption,
                            const CardButtonStyle& style);

// The caption label of a card button made by MakeCardButton.
inline QLabel* CardCaption(const RoundedCard* card) {
  return card ? card->caption() : nullptr;
}
