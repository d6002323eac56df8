#pragma once

#include <QPointF>
#include <QWidget>
#include <functional>

#include "dictionary/category_list.h"
#include "service/failure.h"

class PageHost;
class PlateList;
class QTreeWidget;
class QTreeWidgetItem;
class ResultRow;

// The Dictionary tab: the tree of themed categories with the fixed "Interesting
// Plates" branch, and beside it the list of what a picked sub-category holds:
// words that start a search, or plates that open their links.
class DictionaryPage : public QWidget {
  Q_OBJECT
 public:
  explicit DictionaryPage(PageHost& host);

  // Loads the category tree; `done` runs once the reply or the failure is shown.
  void LoadXMLToFMXTree(std::function<void()> done = {});
  // The Dictionary step of the layout pass, for a main tab control T wide.
  void ApplyLayout(double tabWidth);
  // Whether the list shows interesting plates (the wider list of larger rows).
  bool interestingMode() const { return FDictionaryInterestingMode; }
  // Shows the shortlist star on the plate rows that are on the shortlist now.
  void MarkShortlisted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowCategoryTree(const QByteArray& body);
  void ShowCategoryTreeFailure(const ServiceFailure& failure);
  // The accordion: a release over a category opens it and closes the one open before.
  void dictTreeViewMouseUp(QPointF position);
  void TreeItemMouseUp(QTreeWidgetItem* item);
  void LoadSubItemXMLAsync(const QString& category, int subIndex, const QString& subLabel);
  void ShowCategoryList(const QByteArray& bytes);
  void ShowCategoryListFailure(const ServiceFailure& failure);
  void SizeCategoryRows();
  void catListBoxClick(ResultRow* row);
  void rangeItemClick(ResultRow* row);
  void AddWordRow(const CategoryEntry& entry);
  void AddPlateRow(const CategoryEntry& entry);

  PageHost& host_;
  QTreeWidget* dictTreeView;
  PlateList* catListBox;
  bool FDictionaryInterestingMode = false;
  QTreeWidgetItem* FLastExpandedRoot = nullptr;
  double tabWidth_ = 0;
};
