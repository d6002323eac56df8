#pragma once

#include <QLabel>
#include <QPointF>
#include <QScrollArea>
#include <QString>

#include "trading/trader_replies.h"
#include "ui/drag_scroll.h"
#include "ui/rounded_card.h"

class QLineEdit;
struct HSpan;

// A section title that opens and closes its section: bold 18, a hand cursor, and
// a click anywhere on it fires `clicked`.
class SectionTitle : public QLabel {
  Q_OBJECT
 public:
  SectionTitle(QWidget* parent, const QString& name);

 Q_SIGNALS:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

// The Trading tab's vertical scroll area: no visible scroll bars; it scrolls by
// the wheel and by a mouse drag that starts on a card's background (not on a
// field or a button). The content is sized by the layout pass.
class TradingScrollArea : public QScrollArea {
  Q_OBJECT
 public:
  TradingScrollArea(QWidget* parent, const QString& name);

  QWidget* content() const { return widget(); }
  void setContentSize(int width, int height);
  int scrollY() const;
  void scrollTo(int y);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DragScroll drag_;
};

// One listed plate on the "My plates" card: "vrm    £price" over the status, with
// "Edit" and "Delete" at its right. The row holds the plate as a value; the
// buttons' handlers read it from there.
class TraderPlateRow : public RoundedCard {
  Q_OBJECT
 public:
  TraderPlateRow(QWidget* card, const TraderPlate& plate);

  const TraderPlate& plate() const { return plate_; }
  RoundedCard* editButton() const { return edit_; }
  RoundedCard* deleteButton() const { return delete_; }
  QLabel* titleLine() const { return title_; }
  QLabel* statusLine() const { return status_; }

  static constexpr int kHeight = 58;
  static constexpr int kTop = 40;
  static constexpr int kPitch = 60;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TraderPlate plate_;
  QLabel* title_;
  QLabel* status_;
  RoundedCard* edit_;
  RoundedCard* delete_;
};

// The trading cards' parts, as designed: a field caption (14, FFDDE0E4, 18 high)
// and a field (34 high) with a prompt.
QLabel* MakeFieldLabel(QWidget* parent, const QString& name, const QString& text, int top);
QLineEdit* MakeField(QWidget* parent, const QString& name, const QString& prompt, int top);
// A card title: bold 18, FFF1F3F5, 22 high.
void StyleCardTitle(QLabel* title, int top);

// Letters typed into the field appear in upper case, by the user's locale.
void UpperCaseAsTyped(QLineEdit* field);

// Sizes a card button's caption to `fontSize`, or smaller (down to 10) when the
// caption would not fit the card's width at that size.
void FitCaptionToCard(RoundedCard* card, double fontSize);

// Sets a control's left edge and width; its top and height stay.
void PlaceSpan(QWidget* widget, const HSpan& span);
