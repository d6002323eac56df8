#pragma once

#include <QTabBar>
#include <QTabWidget>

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
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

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
