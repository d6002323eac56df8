#pragma once

#include <QWidget>

class PageHost;

// The Dictionary tab: the category tree and the list of a picked sub-category.
class DictionaryPage : public QWidget {
  Q_OBJECT
 public:
  explicit DictionaryPage(PageHost& host);

  // The Dictionary step of the layout pass, for a main tab control T wide.
  void ApplyLayout(double tabWidth);

 private:
  PageHost& host_;
};
