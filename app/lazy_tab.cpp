#include "app/lazy_tab.h"

LazyTab::LazyTab(const QString& name, std::function<QWidget*()> build) : build_(std::move(build)) {
  setObjectName(name);
}

QWidget* LazyTab::page() {
  if (!page_) {
    page_ = build_();
    page_->setParent(this);
    page_->setGeometry(rect());
    page_->setVisible(true);
  }
  return page_;
}

void LazyTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  page();
}

void LazyTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (page_) page_->setGeometry(rect());
}
