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
  ShortlistStatus = MakeLabel(this, QStringLiteral("ShortlistStatus"),
                              QStringLiteral("A plate opens its details; right-click or Delete removes it."), 12,
                              colours::kTextMuted);
  ShortlistExportCard = MakeCardButton(this, QStringLiteral("ShortlistExportCard"), QString(),
                                       QStringLiteral("Export CSV\u2026"), kExportStyle);
  ShortlistExportCard->setFocusPolicy(Qt::StrongFocus);
  connect(ShortlistExportCard, &RoundedCard::clicked, this, &ShortlistView::ExportClick);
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
  const ShortlistLayout l = ComputeShortlistLayout(width(), height());
  Place(ShortlistTitle, l.title);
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
  const auto& entries = shortlist_.entries();
  ShortlistTitle->setText(QStringLiteral("Shortlist (%1)").arg(entries.size()));
  const double viewY = ShortlistList->viewportY();
  ShortlistList->beginUpdate();
  ShortlistList->clear();
  for (const ShortlistEntry& e : entries) {
    ResultRow* row = AddPlateRow(*ShortlistList, ShortlistRowData(e), kSearchRowStyle);
    row->setProperty("word", e.word);
    QString name = row->accessibleName();
    if (!e.word.isEmpty()) name += QStringLiteral(", found for %1").arg(e.word);
    row->setAccessibleName(name);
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
