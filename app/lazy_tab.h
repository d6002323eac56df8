#pragma once

#include <QWidget>
#include <functional>

// A main tab whose page is built the first time it is needed: when the tab is
// first shown, or when the window needs the page earlier (the category tree
// loading at start, a stored trader account). Until then the tab is an empty
// dark area, and the first frame does not pay for pages nobody is looking at.
class LazyTab : public QWidget {
  Q_OBJECT
 public:
  LazyTab(const QString& name, std::function<QWidget*()> build);

  // The page, built now if it was not yet.
  QWidget* page();
  bool isBuilt() const { return page_ != nullptr; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<QWidget*()> build_;
  QWidget* page_ = nullptr;
};
