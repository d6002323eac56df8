#pragma once

#include <QPainterPath>
#include <QSize>
#include <QString>
#include <QWidget>

#include "details/plate_lettering.h"

// A number plate as it must be displayed: the oblong plate, white at the front
// and yellow at the rear, with the registration in the legal lettering. The
// lettering's outlines are built once per registration, and scaled once per
// size; a paint only fills them.
class PlateDrawing : public QWidget {
  Q_OBJECT
 public:
  enum class Side { Front, Rear };
  PlateDrawing(Side side, QWidget* parent = nullptr);

  void setRegistration(const QString& registration);
  const QString& registration() const { return registration_; }

  // Where the plate sits in the widget, and its scale in pixels per millimetre.
  QRectF plateRect() const;

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Side side_;
  QString registration_;
  QPainterPath lettering_;  // in plate millimetres
  QPainterPath scaled_;     // in widget pixels, for scaledFor_
  QSize scaledFor_;
};
