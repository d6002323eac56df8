#include "search/watching_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include "details/shortlist_layout.h"
#include "search/watch_keeper.h"
#include "ui/colours.h"
#include "ui/open_link.h"
#include "ui/page_host.h"
#include "ui/plate_list.h"
#include "ui/rounded_card.h"
#include "ui/style.h"

namespace {

constexpr int kWatchRowHeight = 66;
constexpr CardButtonStyle kCheckStyle{colours::kUnselectedFill, colours::kChoiceBorder, 6, 15, true,
                                      colours::kTextBright};

QLabel* Title(QWidget* parent, const QString& name) {
  QLabel* label = MakeLabel(parent, name, QString(), 20, colours::kTextBright, true);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* Hint(QWidget* parent, const QString& name, const QString& text) {
  QLabel* label = MakeLabel(parent, name, text, 14, colours::kTextHint);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// ---- a row ---------------------------------------------------------------------

WatchRow::WatchRow(const SearchRequest& search, WatchRowText text) : search_(search), text_(std::move(text)) {
  setObjectName(QStringLiteral("WatchRow"));
  setRowHeight(kWatchRowHeight);
  setAccessibleName(QStringList{text_.criteria, text_.changes, text_.checked}.join(QStringLiteral(", ")));
  setToolTip(text_.criteria);
}

void WatchRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF card = QRectF(rect()).adjusted(3.5, 2.5, -3.5, -2.5);
  p.setPen(QPen(Argb(colours::kRowBorder), 1));
  p.setBrush(Argb(colours::kRowFill));
  p.drawRoundedRect(card, 6, 6);
  // The word on a small gold plate, as plates are shown in every list.
  const QRectF plate(card.left() + 6, card.top() + 8, 104, card.height() - 16);
  p.setPen(QPen(Argb(colours::kPlateEdge), 1));
  p.setBrush(Argb(colours::kPlateGold));
  p.drawRoundedRect(plate, 4, 4);
  QFont face(PlateFamily());
  face.setBold(true);
  face.setPixelSize(24);
  QFontMetricsF fm(face);
  if (const double w = fm.horizontalAdvance(text_.word); w > plate.width() - 10) {
    face.setPixelSize(std::max(8, static_cast<int>(24 * (plate.width() - 10) / w)));
  }
  p.setFont(face);
  p.setPen(Argb(colours::kBlack));
  p.drawText(plate, Qt::AlignCenter, text_.word);

  const QRectF lines(plate.right() + 10, card.top() + 5, card.right() - plate.right() - 16, card.height() - 10);
  const double h = lines.height() / 3;
  QFont small = font();
  small.setPixelSize(11);
  p.setFont(small);
  p.setPen(Argb(colours::kTextLabel));
  const auto elided = [&](const QString& text, const QFont& f) {
    return QFontMetricsF(f).elidedText(text, Qt::ElideRight, lines.width());
  };
  p.drawText(QRectF(lines.left(), lines.top(), lines.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
             elided(text_.criteria.section(QStringLiteral(" \u00B7 "), 1), small));
  QFont bold = small;
  bold.setBold(true);
  bold.setPixelSize(13);
  p.setFont(bold);
  p.setPen(Argb(text_.news ? colours::kTextGreen : colours::kTextBright));
  p.drawText(QRectF(lines.left(), lines.top() + h, lines.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
             elided(text_.changes, bold));
  p.setFont(small);
  p.setPen(Argb(text_.unreachable ? colours::kMarkRed : colours::kTextMuted));
  p.drawText(QRectF(lines.left(), lines.top() + 2 * h, lines.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
             elided(text_.checked, small));
  if (isHighlighted()) {
    p.setPen(QPen(Argb(colours::kAccentGold), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 7, 7);
  }
}

// ---- the watched searches -------------------------------------------------------

WatchingView::WatchingView(PageHost& host, WatchKeeper& keeper, QWidget* parent)
    : QWidget(parent), host_(host), keeper_(keeper) {
  setObjectName(QStringLiteral("watching"));
  setAutoFillBackground(true);
  WatchingTitle = Title(this, QStringLiteral("WatchingTitle"));
  WatchingList = new PlateList(this, QStringLiteral("WatchingList"));
  WatchingList->setAccessibleName(QStringLiteral("Watched searches"));
  WatchingList->installEventFilter(this);
  setFocusProxy(WatchingList);
  WatchingEmpty = Hint(this, QStringLiteral("WatchingEmpty"),
                       QStringLiteral("No searches watched yet. After a search, choose \u201CWatch\u201D under its "
                                      "results (Ctrl+S): Tarnwick then looks for new plates and lower prices "
                                      "every hour while it is open."));
  WatchingStatus = MakeLabel(this, QStringLiteral("WatchingStatus"), QString(), 12, colours::kTextMuted);
  WatchingStatus->setTextFormat(Qt::PlainText);
  WatchingCheckNowCard =
      MakeCardButton(this, QStringLiteral("WatchingCheckNowCard"), QString(), QStringLiteral("Check now"), kCheckStyle);
  WatchingCheckNowCard->setFocusPolicy(Qt::StrongFocus);
  connect(WatchingCheckNowCard, &RoundedCard::clicked, this, &WatchingView::CheckNowClick);
  connect(WatchingList, &PlateList::rowActivated, this, [this](ResultRow* row) {
    if (auto* w = qobject_cast<WatchRow*>(row)) Q_EMIT watchOpened(w->search());
  });
  // Rows are built when the view is opened and again on a change while it is on screen.
  connect(&keeper_, &WatchKeeper::changed, this, [this] {
    if (isVisible()) Refresh();
  });
}

void WatchingView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyLayout();
}

void WatchingView::ApplyLayout() {
  const ShortlistLayout l = ComputeShortlistLayout(width(), height());
  Place(WatchingTitle, l.title);
  Place(WatchingList, l.list);
  Place(WatchingEmpty, l.empty);
  Place(WatchingStatus, l.status);
  Place(WatchingCheckNowCard, l.exportButton);
}

void WatchingView::Refresh() {
  ApplyLayout();
  const QDateTime now = host_.platform().now();
  const std::vector<Watch>& watches = keeper_.watches();
  WatchingTitle->setText(QStringLiteral("Watching (%1)").arg(watches.size()));
  const int highlighted = WatchingList->highlightedRow();
  const double viewY = WatchingList->viewportY();
  WatchingList->beginUpdate();
  WatchingList->clear();
  for (const Watch& w : watches) {
    WatchRowText text{w.search.word, CriteriaInWords(w, QLocale()), ChangesInWords(w), CheckedInWords(w, now),
                      w.hasNews(),   w.unreachable.isValid()};
    auto* row = new WatchRow(w.search, std::move(text));
    WatchingList->addRow(row);
    connect(row, &ResultRow::clicked, this, [this](ResultRow* r) {
      if (WatchingList->dragMoved()) return;
      if (auto* w = qobject_cast<WatchRow*>(r)) Q_EMIT watchOpened(w->search());
    });
    connect(row, &ResultRow::contextMenuRequested, this, [this](ResultRow* r, QPoint at) {
      QPointer<WatchRow> target(qobject_cast<WatchRow*>(r));
      auto* menu = new QMenu(this);
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->addAction(QStringLiteral("Show plates"), this, [this, target] {
        if (target) Q_EMIT watchOpened(target->search());
      });
      menu->addAction(QStringLiteral("Stop watching"), this, [this, target] {
        if (target) Remove(target);
      });
      menu->popup(at);
    });
  }
  WatchingList->endUpdate();
  WatchingList->setViewportY(viewY);
  if (highlighted >= 0 && WatchingList->count() > 0) {
    WatchingList->setHighlightedRow(std::min(highlighted, WatchingList->count() - 1));
  }
  WatchingEmpty->setVisible(watches.empty());
  WatchingCheckNowCard->setEnabled(!watches.empty() && !keeper_.checking());
  ShowStatus();
}

void WatchingView::ShowStatus() {
  WatchingStatus->setText(keeper_.checking() ? QStringLiteral("Checking your searches\u2026")
                                             : QStringLiteral("Checked every hour while Tarnwick is open."));
}

void WatchingView::CheckNowClick() {
  keeper_.checkNow();
  Refresh();
}

void WatchingView::Remove(WatchRow* row) {
  if (!row) return;
  keeper_.remove(row->search());
  if (!isVisible()) return;
  Refresh();
}

bool WatchingView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == WatchingList && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int index = WatchingList->highlightedRow();
    if (key->key() == Qt::Key_Delete && index >= 0 && index < WatchingList->count()) {
      Remove(qobject_cast<WatchRow*>(WatchingList->rows().at(index)));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- one watch's plates ---------------------------------------------------------

WatchPlatesView::WatchPlatesView(PageHost& host, WatchKeeper& keeper, QWidget* parent)
    : QWidget(parent), host_(host), keeper_(keeper) {
  setObjectName(QStringLiteral("watchPlates"));
  setAutoFillBackground(true);
  WatchPlatesTitle = Title(this, QStringLiteral("WatchPlatesTitle"));
  WatchPlatesCriteria = MakeLabel(this, QStringLiteral("WatchPlatesCriteria"), QString(), 12, colours::kTextMuted);
  WatchPlatesCriteria->setTextFormat(Qt::PlainText);
  WatchPlatesList = new PlateList(this, QStringLiteral("WatchPlatesList"));
  WatchPlatesList->setAccessibleName(QStringLiteral("Plates of the watched search"));
  setFocusProxy(WatchPlatesList);
  WatchPlatesEmpty = Hint(this, QStringLiteral("WatchPlatesEmpty"),
                          QStringLiteral("No plate offered for this search at the moment. Tarnwick keeps looking."));
  connect(WatchPlatesList, &PlateList::rowActivated, this, [this](ResultRow* row) {
    if (row && row->hasTemplate()) Q_EMIT detailsRequested(row->data(), search_.word);
  });
  connect(WatchPlatesList, &PlateList::rowDetailsRequested, this, [this](ResultRow* row) {
    if (row && row->hasTemplate()) Q_EMIT detailsRequested(row->data(), search_.word);
  });
}

void WatchPlatesView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyLayout();
}

void WatchPlatesView::ApplyLayout() {
  const ShortlistLayout l = ComputeShortlistLayout(width(), height());
  Place(WatchPlatesTitle, l.title);
  Place(WatchPlatesCriteria, QRectF(l.title.left(), l.title.bottom(), l.title.width(), 18));
  const QRectF list(l.list.left(), l.list.top() + 18, l.list.width(),
                    std::max(0.0, l.exportButton.bottom() - l.list.top() - 18));
  Place(WatchPlatesList, list);
  Place(WatchPlatesEmpty, QRectF(l.empty.left(), list.top(), l.empty.width(), list.height()));
}

void WatchPlatesView::ShowWatch(const SearchRequest& search) {
  search_ = search;
  ApplyLayout();
  const Watch* shown = nullptr;
  for (const Watch& w : keeper_.watches()) {
    if (SameSearch(w.search, search)) shown = &w;
  }
  WatchPlatesTitle->setText(search.word);
  WatchPlatesCriteria->setText(shown ? CriteriaInWords(*shown, QLocale()).section(QStringLiteral(" \u00B7 "), 1)
                                     : QString());
  WatchPlatesList->beginUpdate();
  WatchPlatesList->clear();
  if (shown) {
    // What is new or cheaper comes first, as a buyer looks for it.
    std::vector<const WatchedPlate*> order;
    for (const WatchedPlate& p : shown->plates) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const WatchedPlate* a, const WatchedPlate* b) {
      return (a->fresh || a->was) > (b->fresh || b->was);
    });
    for (const WatchedPlate* p : order) {
      PlateData data = p->row;
      data.countText = WatchedPlateMark(*p, QLocale());
      ResultRow* row = AddPlateRow(*WatchPlatesList, data, kSearchRowStyle);
      connect(row, &ResultRow::clicked, this, [this](ResultRow* r) {
        if (!WatchPlatesList->dragMoved()) Q_EMIT detailsRequested(r->data(), search_.word);
      });
      connect(row, &ResultRow::contextMenuRequested, this, [this](ResultRow* r, QPoint at) {
        QPointer<ResultRow> target(r);
        QMenu* menu = MakePlateRowMenu(
            this, r->data(),
            [this, target] {
              if (target) OpenPlateLink(host_, target->data().link);
            },
            [this, target] {
              if (target) Q_EMIT detailsRequested(target->data(), search_.word);
            });
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
      });
    }
  }
  WatchPlatesList->endUpdate();
  WatchPlatesList->setViewportY(0);
  WatchPlatesEmpty->setVisible(WatchPlatesList->count() == 0);
  // Looked at: from now on nothing of it counts as new or cheaper.
  keeper_.opened(search);
}

void WatchPlatesView::MarkRows(const std::function<bool(const PlateData&)>& marked) {
  for (ResultRow* row : WatchPlatesList->rows()) {
    if (row->hasTemplate()) SetShortlistMark(row, marked(row->data()));
  }
}
