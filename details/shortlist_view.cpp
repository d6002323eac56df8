#include "details/shortlist_view.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>

#include "details/shortlist_layout.h"
#include "details/shortlist_store.h"
#include "service/ini_file.h"
#include "ui/colours.h"
#include "ui/open_link.h"
#include "ui/page_host.h"
#include "ui/plate_list.h"
#include "ui/plate_row.h"
#include "ui/rounded_card.h"
#include "ui/style.h"

namespace {

constexpr CardButtonStyle kExportStyle{colours::kUnselectedFill, colours::kChoiceBorder, 6, 15, true,
                                       colours::kTextBright};
constexpr CardButtonStyle kSortStyle{colours::kUnselectedFill, colours::kChoiceBorder, 6, 12, true,
                                     colours::kTextBright};

}  // namespace

ShortlistView::ShortlistView(PageHost& host, ShortlistStore& shortlist, QWidget* parent)
    : QWidget(parent), host_(host), shortlist_(shortlist) {
  setObjectName(QStringLiteral("shortlist"));
  setAutoFillBackground(true);
  ShortlistTitle = MakeLabel(this, QStringLiteral("ShortlistTitle"), QString(), 20, colours::kTextBright, true);
  ShortlistList = new PlateList(this, QStringLiteral("ShortlistList"));
  ShortlistList->setAccessibleName(QStringLiteral("Shortlist"));
  ShortlistList->installEventFilter(this);
  ShortlistEmpty = MakeLabel(this, QStringLiteral("ShortlistEmpty"),
                             QStringLiteral("No plates kept yet. Open a plate's details and choose "
                                            "\u201CAdd to shortlist\u201D."),
                             14, colours::kTextHint);
  ShortlistEmpty->setWordWrap(true);
  ShortlistEmpty->setAlignment(Qt::AlignCenter);
  ShortlistStatus = MakeLabel(this, QStringLiteral("ShortlistStatus"), QString(), 12, colours::kTextMuted);
  ShowHint();
  ShortlistExportCard = MakeCardButton(this, QStringLiteral("ShortlistExportCard"), QString(),
                                       QStringLiteral("Export CSV\u2026"), kExportStyle);
  ShortlistExportCard->setFocusPolicy(Qt::StrongFocus);
  connect(ShortlistExportCard, &RoundedCard::clicked, this, &ShortlistView::ExportClick);
  // The orders: by the keyboard too (Tab to a button, Space or Enter).
  const struct {
    const char* name;
    const char* caption;
    const char* spoken;
    ShortlistOrder order;
  } orders[] = {{"ShortlistSortKeptCard", "Newest", "Sort by the day kept, newest first", ShortlistOrder::Kept},
                {"ShortlistSortCostCard", "Cost", "Sort by the cost to own, lowest first", ShortlistOrder::Cost},
                {"ShortlistSortVsTypicalCard", "Vs typical", "Sort by the price against its valuation, lowest first",
                 ShortlistOrder::VsTypical}};
  for (size_t i = 0; i < sortCards_.size(); ++i) {
    sortCards_[i] =
        MakeCardButton(this, QLatin1String(orders[i].name), QString(), QLatin1String(orders[i].caption), kSortStyle);
    sortCards_[i]->setFocusPolicy(Qt::StrongFocus);
    sortCards_[i]->setAccessibleName(QLatin1String(orders[i].spoken));
    sortCards_[i]->setToolTip(QLatin1String(orders[i].spoken));
    connect(sortCards_[i], &RoundedCard::clicked, this,
            [this, order = orders[i].order] { shortlist_.setOrder(order); });
  }
  connect(ShortlistList, &PlateList::rowActivated, this, &ShortlistView::OpenRow);
  // Rows are built when the view is opened (its host calls Refresh) and again
  // on a change while it is on screen; a hidden view builds nothing.
  connect(&shortlist_, &ShortlistStore::changed, this, [this] {
    if (isVisible()) Refresh();
  });
}

void ShortlistView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyLayout();
  // A row sizes its price column when it is built: rows built for another
  // width are built again.
  if (isVisible() && ShortlistList->width() != rowsBuiltForWidth_) Refresh();
}

void ShortlistView::ApplyLayout() {
  const ShortlistLayout l = ComputeShortlistLayout(width(), height(), true);
  Place(ShortlistTitle, l.title);
  for (size_t i = 0; i < sortCards_.size(); ++i) Place(sortCards_[i], l.sortButtons[i]);
  Place(ShortlistList, l.list);
  Place(ShortlistEmpty, l.empty);
  Place(ShortlistStatus, l.status);
  Place(ShortlistExportCard, l.exportButton);
}

void ShortlistView::Refresh() {
  // The view may not have had its resize event yet (it is built hidden); its
  // size is known, so the list gets its width before any row is made.
  ApplyLayout();
  rowsBuiltForWidth_ = ShortlistList->width();
  const std::vector<ShortlistEntry> entries = SortedShortlist(shortlist_.entries(), shortlist_.order());
  ShortlistTitle->setText(QStringLiteral("Shortlist (%1)").arg(entries.size()));
  ShowOrder();
  const double viewY = ShortlistList->viewportY();
  ShortlistList->beginUpdate();
  ShortlistList->clear();
  for (const ShortlistEntry& e : entries) {
    PlateData data = ShortlistRowData(e);
    // Sorted by value, the row's second line says how the price compares.
    if (shortlist_.order() == ShortlistOrder::VsTypical) {
      const std::optional<int> percent = e.percentFromTypical();
      data.countText =
          percent ? QStringLiteral("Typical %1").arg(SignedPercent(percent)) : QStringLiteral("Not valued");
    }
    ResultRow* row = AddPlateRow(*ShortlistList, data, kSearchRowStyle);
    row->setProperty("word", e.word);
    // The row's second line holds the word; the day it was kept is told on hover and to a screen reader.
    QStringList kept;
    if (!e.word.isEmpty()) kept << QStringLiteral("for %1").arg(e.word);
    if (e.saved.isValid()) kept << QStringLiteral("on %1").arg(SavedText(e.saved));
    if (!kept.isEmpty()) {
      const QString why = kept.join(QLatin1Char(' '));  // "for ROSE on 1 Jan 2026"
      row->setAccessibleName(row->accessibleName() + QStringLiteral(", kept ") + why);
      row->setToolTip(QStringLiteral("Kept ") + why);
    }
    if (const std::optional<int> percent = e.percentFromTypical()) {
      const QString value = *percent == 0 ? QStringLiteral("at the typical price")
                                          : QStringLiteral("%1% %2 the typical price")
                                                .arg(std::abs(*percent))
                                                .arg(*percent > 0 ? QStringLiteral("above") : QStringLiteral("below"));
      row->setAccessibleName(row->accessibleName() + QStringLiteral(", ") + value);
      row->setToolTip(row->toolTip() + QStringLiteral("; ") + value);
    }
    connect(row, &ResultRow::clicked, this, [this](ResultRow* r) {
      if (!ShortlistList->dragMoved()) OpenRow(r);
    });
    connect(row, &ResultRow::contextMenuRequested, this, [this](ResultRow* r, QPoint at) {
      QPointer<ResultRow> target(r);
      QMenu* menu = MakePlateRowMenu(
          this, r->data(),
          [this, target] {
            if (target) OpenPlateLink(host_, target->data().link);
          },
          [this, target] {
            if (target) OpenRow(target);
          });
      menu->addAction(QStringLiteral("Remove from shortlist"), this, [this, target] {
        if (target) RemoveRow(target);
      });
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(at);
    });
  }
  ShortlistList->endUpdate();
  ShortlistList->setViewportY(viewY);
  ShortlistEmpty->setVisible(entries.empty());
  ShortlistExportCard->setEnabled(!entries.empty());
}

void ShortlistView::ShowOrder() {
  for (size_t i = 0; i < sortCards_.size(); ++i) {
    const bool chosen = static_cast<size_t>(shortlist_.order()) == i;
    sortCards_[i]->setFill(chosen ? colours::kSelectedFill : colours::kUnselectedFill);
  }
}

void ShortlistView::ShowHint() {
  ShortlistStatus->setText(QStringLiteral("A plate opens its details; right-click or Delete removes it."));
  ShortlistStatus->setToolTip(QString());
}

QString ShortlistView::WordOf(const ResultRow* row) const {
  return row ? row->property("word").toString() : QString();
}

void ShortlistView::OpenRow(ResultRow* row) {
  if (row) Q_EMIT detailsRequested(row->data(), WordOf(row));
}

void ShortlistView::RemoveRow(ResultRow* row) {
  if (!row) return;
  const int index = ShortlistList->highlightedRow();
  shortlist_.remove(row->data().registration());
  if (ShortlistList->count() > 0) ShortlistList->setHighlightedRow(std::min(index, ShortlistList->count() - 1));
}

bool ShortlistView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ShortlistList && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int index = ShortlistList->highlightedRow();
    if (key->key() == Qt::Key_Delete && index >= 0 && index < ShortlistList->count()) {
      RemoveRow(ShortlistList->rows().at(index));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ShortlistView::ExportClick() {
  const TPlatform& platform = host_.platform();
  if (!platform.chooseSaveFile) return;
  const QString suggested = QDir(platform.documentsDir).filePath(QStringLiteral("tarnwick_shortlist.csv"));
  const QString path = platform.chooseSaveFile(this, suggested);
  if (path.isEmpty()) return;
  const FileSaveResult result = SaveExportFile(path, ShortlistCsv(shortlist_.entries()));
  if (!result.saved) {
    // What the line said of an earlier export is no longer the news.
    ShowHint();
    host_.showMessage(SaveFailureMessage(QStringLiteral("shortlist export"), path, result.error));
    return;
  }
  const auto n = shortlist_.entries().size();
  ShortlistStatus->setText(QStringLiteral("%1 %2 exported to %3")
                               .arg(n)
                               .arg(n == 1 ? QStringLiteral("plate") : QStringLiteral("plates"))
                               .arg(QDir::toNativeSeparators(path)));
  ShortlistStatus->setToolTip(ShortlistStatus->text());
}
