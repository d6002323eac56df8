#pragma once

#include <QColor>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

// Colours are written as ARGB, as the design gives them.
inline QColor Argb(quint32 argb) { return QColor::fromRgba(argb); }

// Font sizes are device-independent pixels; the exact (possibly fractional) size
// is kept in a property so that it can be read back.
void SetFontSize(QWidget* widget, double size);
double FontSizeOf(const QWidget* widget);

// A rounded rectangle with a fill and a border; optionally clickable anywhere.
class RoundedCard : public QWidget {
  Q_OBJECT
 public:
  explicit RoundedCard(QWidget* parent, const QString& name, quint32 fill, quint32 stroke, double radius);
  void setFill(quint32 argb);
  quint32 fill() const { return fill_; }
  void setStroke(quint32 argb);
  void setRadius(double radius);
  void setClickable(bool clickable);
  bool isClickable() const { return clickable_; }

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  quint32 fill_;
  quint32 stroke_;
  double radius_;
  bool clickable_ = false;
  bool pressed_ = false;
};

// Keeps `child` covering its parent, inset by `inset` on every side, through
// every resize of the parent.
void KeepFillingParent(QWidget* child, int inset = 0);

// A card with a centred caption that fires on a click anywhere on it.
RoundedCard* MakeCardButton(QWidget* parent, const QString& cardName, const QString& textName,
                            const QString& caption, quint32 fill, quint32 stroke, double radius,
                            double fontSize, bool bold, quint32 textColor);

// The spinning activity indicator; it only animates (and only ticks) while spinning.
class Spinner : public QWidget {
  Q_OBJECT
 public:
  explicit Spinner(QWidget* parent);
  void setSpinning(bool spinning);
  bool isSpinning() const { return timer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer timer_;
  int angle_ = 0;
};

// The semi-opaque panel of the wait overlay: swallows every pointer, wheel and key event.
class OverlayPanel : public QWidget {
  Q_OBJECT
 public:
  explicit OverlayPanel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
};

// The main tab strip: tall, dark, with a gold underline on the active tab.
class TabBar : public QTabBar {
  Q_OBJECT
 public:
  explicit TabBar(QWidget* parent);
  void setTabHeight(int height);
  int tabHeight() const { return tabHeight_; }

 protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int tabHeight_ = 44;
};

// The main tab control with the product's tab strip.
class TabWidget : public QTabWidget {
  Q_OBJECT
 public:
  explicit TabWidget(QWidget* parent);
  TabBar* bar() const { return bar_; }

 private:
  TabBar* bar_;
};
