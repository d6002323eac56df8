#include "ui/style.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "service/layout_units.h"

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

void SetTextColour(QWidget* widget, quint32 argb) {
  if (!widget) return;
  QPalette pal = widget->palette();
  pal.setColor(QPalette::WindowText, Argb(argb));
  pal.setColor(QPalette::Text, Argb(argb));
  widget->setPalette(pal);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, double fontSize, quint32 argb, bool bold) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  SetFontSize(label, fontSize);
  SetTextColour(label, argb);
  return label;
}

double FittingFontSize(QFont font, const QString& text, double width, double largest, double smallest, double step) {
  const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
  for (double size = largest; size > smallest; size -= step) {
    font.setPixelSize(Px(size));
    const QFontMetrics metrics(font);
    if (std::all_of(lines.begin(), lines.end(),
                    [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; })) {
      return size;
    }
  }
  return smallest;
}

void Place(QWidget* widget, const QRectF& r) {
  widget->setGeometry(Px(r.x()), Px(r.y()), Px(r.width()), Px(r.height()));
}

void MakeTransparentList(QAbstractScrollArea* list) {
  QPalette pal = list->palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Window, Qt::transparent);
  list->setPalette(pal);
  list->setAutoFillBackground(false);
  list->viewport()->setAutoFillBackground(false);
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
  child->setGeometry(child->parentWidget()->rect().adjusted(inset, inset, -inset, -inset));
}
