#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

// A number plate drawn to the legal proportions: an oblong plate 520 x 111 mm,
// characters 79 mm high and 50 mm wide (1 and I narrower), 11 mm between
// characters and 33 mm between the two groups, in the plate face.

inline constexpr double kPlateWidthMm = 520;
inline constexpr double kPlateHeightMm = 111;
inline constexpr double kCharHeightMm = 79;
inline constexpr double kCharWidthMm = 50;
inline constexpr double kNarrowCharWidthMm = 14;  // the stroke of 1 and I
inline constexpr double kCharGapMm = 11;
inline constexpr double kGroupGapMm = 33;

// Where each character of `registration` sits on the plate, in millimetres from
// its top left, centred; a space separates the groups (repeated spaces count once).
std::vector<QRectF> PlateCharacterBoxes(const QString& registration);

class PlateDrawing : public QWidget {
  Q_OBJECT
 public:
  enum class Side { Front, Rear };
  PlateDrawing(Side side, QWidget* parent = nullptr);

  void setRegistration(const QString& registration);
  const QString& registration() const { return registration_; }

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Side side_;
  QString registration_;
};
