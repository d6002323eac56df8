#include "dictionary/dictionary_page.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>

#include "dictionary/category_icons.h"
#include "dictionary/category_tree.h"
#include "dictionary/dictionary_layout.h"
#include "ui/colours.h"
#include "ui/exchange_runner.h"
#include "ui/open_link.h"
#include "ui/page_host.h"
#include "ui/plate_list.h"
#include "ui/plate_row.h"
#include "ui/style.h"
#include "ui/wait_overlay.h"

namespace {
constexpr int kKeyRole = Qt::UserRole;
constexpr int kReleaseRole = Qt::UserRole + 1;

QTreeWidgetItem* makeTreeItem(const CategoryItem& item, const QFont& font) {
  auto* node = new QTreeWidgetItem;
  node->setText(0, item.text);
  node->setData(0, kKeyRole, item.key);
  node->setData(0, kReleaseRole, item.releaseHandler);
  node->setFont(0, font);
  if (item.icon >= 0) node->setIcon(0, CategoryIcon(item.icon));
  for (const CategoryItem& child : item.children) node->addChild(makeTreeItem(child, font));
  return node;
}

int levelOf(const QTreeWidgetItem* item) {
  int level = 0;
  for (const QTreeWidgetItem* i = item; i; i = i->parent()) ++level;
  return level;
}
}  // namespace

DictionaryPage::DictionaryPage(PageHost& host) : host_(host) {
  setObjectName(QStringLiteral("Dictionary"));
  dictTreeView = new QTreeWidget(this);
  dictTreeView->setObjectName(QStringLiteral("dictTreeView"));
  dictTreeView->setHeaderHidden(true);
  dictTreeView->setColumnCount(1);
  dictTreeView->setFrameShape(QFrame::NoFrame);
  dictTreeView->setIconSize(QSize(14, 14));
  dictTreeView->setIndentation(18);
  // Categories open and close only by the accordion rule, never on their own.
  dictTreeView->setItemsExpandable(false);
  dictTreeView->setExpandsOnDoubleClick(false);
  dictTreeView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  dictTreeView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // scrolled by the wheel, like the lists
  dictTreeView->setSelectionMode(QAbstractItemView::NoSelection);    // the accordion is the feedback
  dictTreeView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  dictTreeView->setUniformRowHeights(true);
  dictTreeView->viewport()->installEventFilter(this);

  catListBox = new PlateList(this, QStringLiteral("catListBox"));
  catListBox->setAlternatingRowColors(true);
  catListBox->setAccessibleName(QStringLiteral("Words and plates of the category"));
  dictTreeView->setAccessibleName(QStringLiteral("Categories"));
  // The keyboard's tap: a plate opens its link, a word searches.
  connect(catListBox, &PlateList::rowDetailsRequested, this, [this](ResultRow* row) {
    if (row && row->objectName() == QLatin1String("CategoryPlateRow")) host_.showPlateDetails(row->data(), QString());
  });
  connect(catListBox, &PlateList::rowActivated, this, [this](ResultRow* row) {
    if (row->hasTemplate()) {
      rangeItemClick(row);
    } else {
      catListBoxClick(row);
    }
  });
}

void DictionaryPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyLayout(tabWidth_ > 0 ? tabWidth_ : width());
}

void DictionaryPage::ApplyLayout(double tabWidth) {
  tabWidth_ = tabWidth;
  if (tabWidth <= 0) return;
  const DictionaryLayout l = ComputeDictionaryLayout(tabWidth, height(), FDictionaryInterestingMode);
  Place(dictTreeView, l.tree);
  Place(catListBox, l.list);
}

// ---- the tree -------------------------------------------------------------------

void DictionaryPage::LoadXMLToFMXTree(std::function<void()> done) {
  ExchangeSteps steps;
  steps.reply = [this, done](const QByteArray& body) {
    ShowCategoryTree(body);
    if (done) done();
  };
  steps.failure = [this, done](const ServiceFailure& failure) {
    ShowCategoryTreeFailure(failure);
    if (done) done();
  };
  RunExchange(host_, this, CategoryTreeExchange(), std::move(steps));
}

void DictionaryPage::ShowCategoryTree(const QByteArray& body) {
  dictTreeView->clear();
  FLastExpandedRoot = nullptr;
  QFont font = dictTreeView->font();
  font.setPixelSize(18);
  font.setBold(true);
  try {
    const std::optional<std::vector<CategoryItem>> tree = BuildCategoryTree(body);
    if (!tree) {
      host_.showMessage(QStringLiteral("getcat returned no XML root"));
      return;
    }
    dictTreeView->setUpdatesEnabled(false);
    for (const CategoryItem& item : *tree) dictTreeView->addTopLevelItem(makeTreeItem(item, font));
    dictTreeView->setUpdatesEnabled(true);
  } catch (const std::exception& e) {
    dictTreeView->setUpdatesEnabled(true);
    ShowCategoryTreeFailure(FailureOf(e));
  }
}

void DictionaryPage::ShowCategoryTreeFailure(const ServiceFailure& failure) {
  dictTreeView->clear();
  FLastExpandedRoot = nullptr;
  host_.showMessage(QStringLiteral("LoadXMLToFMXTree failed:\r\n") + failure.typeName + QStringLiteral("\r\n") +
                    failure.message);
}

bool DictionaryPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dictTreeView->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::LeftButton) dictTreeViewMouseUp(me->position());
  }
  return QWidget::eventFilter(watched, event);
}

void DictionaryPage::dictTreeViewMouseUp(QPointF position) {
  QTreeWidgetItem* item = dictTreeView->itemAt(position.toPoint());
  if (!item) return;
  if (!item->parent()) {
    if (FLastExpandedRoot && FLastExpandedRoot != item) FLastExpandedRoot->setExpanded(false);
    if (item->isExpanded()) {
      item->setExpanded(false);
      FLastExpandedRoot = nullptr;
    } else {
      item->setExpanded(true);
      FLastExpandedRoot = item;
    }
    return;
  }
  TreeItemMouseUp(item);
}

void DictionaryPage::TreeItemMouseUp(QTreeWidgetItem* item) {
  if (!item || levelOf(item) != 2 || !item->data(0, kReleaseRole).toBool()) return;
  QTreeWidgetItem* parent = item->parent();
  LoadSubItemXMLAsync(parent->data(0, kKeyRole).toString(), parent->indexOfChild(item) + 1,
                      item->data(0, kKeyRole).toString());
}

// ---- the list of a sub-category ---------------------------------------------------

void DictionaryPage::LoadSubItemXMLAsync(const QString& category, int subIndex, const QString& subLabel) {
  const CategoryListRequest request{category, subIndex, subLabel};
  ExchangeSteps steps;
  // The list's mode and the split follow once the service has answered; a list
  // the user stopped leaves the page as it was.
  const auto showMode = [this, category] {
    FDictionaryInterestingMode = IsInterestingCategory(category);
    if (tabWidth_ > 0) ApplyLayout(tabWidth_);
  };
  steps.reply = [this, showMode](const QByteArray& bytes) {
    showMode();
    ShowCategoryList(bytes);
  };
  steps.failure = [this, showMode](const ServiceFailure& failure) {
    showMode();
    ShowCategoryListFailure(failure);
  };
  RunExchange(host_, this, CategoryListExchange(request), std::move(steps));
}

void DictionaryPage::ShowCategoryList(const QByteArray& bytes) {
  catListBox->beginUpdate();
  catListBox->clear();
  QString parseError;
  try {
    for (const CategoryEntry& entry : ParseCategoryList(bytes)) {
      if (entry.isPlate()) {
        AddPlateRow(entry);
      } else {
        AddWordRow(entry);
      }
    }
  } catch (const std::exception& e) {
    parseError = FailureOf(e).message;
  }
  catListBox->endUpdate();
  SizeCategoryRows();
  // The list is left empty; the user hears why.
  if (!parseError.isEmpty()) host_.showMessage(QStringLiteral("Unable to load dictionary:\r\n") + parseError);
}

void DictionaryPage::ShowCategoryListFailure(const ServiceFailure& failure) {
  host_.showMessage(QStringLiteral("Unable to load dictionary:\r\n") + failure.message);
}

void DictionaryPage::AddWordRow(const CategoryEntry& entry) {
  auto* row = new ResultRow;
  row->setObjectName(QStringLiteral("CategoryWordRow"));
  row->setRowHeight(32);
  auto text = MakeRowElement(QStringLiteral("text"), RowElement::Kind::Text, RowElement::Align::Client);
  text->text = WordRowText(entry);
  text->padding = QMarginsF(12, 0, 8, 0);
  text->fontSize = 20;
  text->color = colours::kTextBright;
  row->elements().add(std::move(text));
  row->setCursor(Qt::PointingHandCursor);
  catListBox->addRow(row);
  connect(row, &ResultRow::clicked, this, [this](ResultRow* r) {
    if (!catListBox->dragMoved()) catListBoxClick(r);
  });
}

void DictionaryPage::AddPlateRow(const CategoryEntry& entry) {
  ResultRow* row = ::AddPlateRow(*catListBox, DictionaryPlate(entry), kDictionaryRowStyle);
  row->setObjectName(QStringLiteral("CategoryPlateRow"));
  row->setStyleData(QStringLiteral("plateBackground.Width"), 90);
  row->setStyleData(QStringLiteral("bigreg.TextSettings.Font.Family"), PlateFamily());
  row->setStyleData(QStringLiteral("bigreg.TextSettings.Font.Size"), 20);
  row->setStyleData(QStringLiteral("bigreg.TextSettings.FontColor"), colours::kBlack);
  if (RowElement* holder = row->element(QStringLiteral("ResultRightHolder"))) holder->design.setWidth(92);
  if (RowElement* price = row->element(QStringLiteral("ResultPriceLow"))) {
    price->fontSize = 11;
    price->color = colours::kLowPrice;
    price->wordWrap = false;
  }
  SetShortlistMark(row, host_.isShortlisted(row->data().registration()));
  row->invalidateLayout();
  connect(row, &ResultRow::clicked, this, [this](ResultRow* r) {
    if (!catListBox->dragMoved()) rangeItemClick(r);
  });
  connect(row, &ResultRow::contextMenuRequested, this, [this](ResultRow* r, QPoint at) {
    QPointer<ResultRow> target(r);
    QMenu* menu = MakePlateRowMenu(
        this, r->data(),
        [this, target] {
          if (target) rangeItemClick(target);
        },
        [this, target] {
          // An interesting plate was found for no word.
          if (target) host_.showPlateDetails(target->data(), QString());
        });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
  });
}

void DictionaryPage::SizeCategoryRows() {
  const bool interesting = FDictionaryInterestingMode;
  const double textSize = interesting ? 23 : 20;
  catListBox->beginUpdate();
  for (ResultRow* row : catListBox->rows()) {
    row->setRowFont(row->rowFontFamily(), textSize);
    row->setRowHeight(interesting ? 42 : 32);
    if (RowElement* text = row->element(QStringLiteral("text"))) text->fontSize = textSize;
    if (row->hasTemplate()) row->setStyleData(QStringLiteral("bigreg.TextSettings.Font.Size"), textSize);
    row->invalidateLayout();
  }
  catListBox->endUpdate();
}

void DictionaryPage::catListBoxClick(ResultRow* row) {
  if (FDictionaryInterestingMode || !row) return;
  const QString word = WordOfRow(row->data().link, row->styleData(QStringLiteral("text.Text")).toString());
  if (word.isEmpty()) return;
  host_.searchForWord(word);
}

void DictionaryPage::rangeItemClick(ResultRow* row) {
  if (!row) return;
  OpenPlateLink(host_, row->data().link);
}

void DictionaryPage::MarkShortlisted() {
  for (ResultRow* row : catListBox->rows()) {
    if (row->objectName() == QLatin1String("CategoryPlateRow")) {
      SetShortlistMark(row, host_.isShortlisted(row->data().registration()));
    }
  }
}
