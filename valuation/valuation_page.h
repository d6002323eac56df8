#pragma once

#include <QWidget>

class PageHost;

// The Valuation tab: one registration valued as a rendering of one word.
class ValuationPage : public QWidget {
  Q_OBJECT
 public:
  explicit ValuationPage(PageHost& host);

  // The Valuation step of the layout pass.
  void ApplyLayout();

 private:
  PageHost& host_;
};
