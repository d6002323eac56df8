#pragma once

#include <QWidget>
#include <optional>

#include "details/fair_price.h"

// The valuation's low-to-high band on a line, its typical price marked, and the
// plate's price as a marker on the same line: where the price sits, at a glance.
// Its accessible description says the same as the sentence under it.
class FairPriceBand : public QWidget {
  Q_OBJECT
 public:
  explicit FairPriceBand(QWidget* parent = nullptr);

  void setFairPrice(const FairPrice& fair);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FairPrice fair_;
};
