#include "trading/my_plates_card.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QRegion>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "service/service_text.h"
#include "trading/trader_account.h"
#include "trading/trader_requests.h"
#include "trading/trading_layout.h"
#include "trading/trading_sections.h"
#include "trading/trading_widgets.h"
#include "ui/colours.h"
#include "ui/elided_label.h"
#include "ui/exchange_runner.h"
#include "ui/page_host.h"
#include "ui/style.h"

namespace {

// A row that runs past the card's bottom is cut off this far above it, so that
// it never covers the card's border; a row with less than a sliver left is not
// shown at all.
constexpr int kBottomInset = 8;
constexpr int kLeastShown = 16;

}  // namespace

MyPlatesCard::MyPlatesCard(QWidget* parent, PageHost& host, const TraderAccount& account,
                           const TradingSections& sections)
    : QObject(parent),
      TradingMyPlatesCard(
          new RoundedCard(parent, QStringLiteral("TradingMyPlatesCard"), colours::kCardFill, colours::kCardBorder, 10)),
      TradingMyPlatesTitle(new SectionTitle(TradingMyPlatesCard, QStringLiteral("TradingMyPlatesTitle"))),
      TradingMyPlatesStatus(new ElidedLabel(TradingMyPlatesCard)),
      host_(host),
      account_(account),
      sections_(sections) {
  StyleCardTitle(TradingMyPlatesTitle, 10);
  TradingMyPlatesStatus->setObjectName(QStringLiteral("TradingMyPlatesStatus"));
  SetFontSize(TradingMyPlatesStatus, 13);
  SetTextColour(TradingMyPlatesStatus, colours::kTextHint);
  TradingMyPlatesStatus->setGeometry(200, 12, 100, 18);
  TradingMyPlatesStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The status lies over the title's line: a click on it opens or closes the
  // section as a click on the title does.
  connect(TradingMyPlatesStatus, &ElidedLabel::clicked, this, &MyPlatesCard::titleClicked);
  connect(TradingMyPlatesTitle, &SectionTitle::clicked, this, &MyPlatesCard::titleClicked);
  TradingMyPlatesCard->installEventFilter(this);
}

bool MyPlatesCard::eventFilter(QObject* watched, QEvent* event) {
  // Rows follow the card's width, and its height cuts them.
  if (watched == TradingMyPlatesCard && event->type() == QEvent::Resize) placeRows();
  // More plates than the card shows: the wheel over the card moves them, so
  // every listing can be reached; at either end the page scrolls as usual.
  if (watched == TradingMyPlatesCard && event->type() == QEvent::Wheel) {
    const int step = -static_cast<QWheelEvent*>(event)->angleDelta().y() / 2;
    const int room = TradingMyPlatesCard->height() - kBottomInset - TraderPlateRow::kTop;
    const int content = rows_.isEmpty() ? 0 : TraderPlateRow::kPitch * static_cast<int>(rows_.size()) - 2;
    const int next = std::clamp(rowsOffset_ + step, 0, std::max(0, content - room));
    if (next != rowsOffset_) {
      rowsOffset_ = next;
      placeRows();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void MyPlatesCard::LoadMyTraderPlates() {
  if (!account_.usable()) {
    TradingMyPlatesStatus->clear();
    return;
  }
  const QString token = account_.FTraderToken;
  std::erase_if(loads_, [](const ExchangeTicket& t) { return !t.running(); });
  if (loads_.empty()) statusBeforeLoad_ = TradingMyPlatesStatus->text();
  TradingMyPlatesStatus->setText(QStringLiteral("Loading your plates..."));
  ExchangeSteps steps;
  steps.cancelled = [this] { TradingMyPlatesStatus->setText(statusBeforeLoad_); };
  steps.offline = [this] { TradingMyPlatesStatus->setText(QStringLiteral("No internet connection.")); };
  // No request number: when loads overlap, the reply that arrives last wins.
  steps.reply = [this](const QByteArray& body) { ShowPlateList(PlateListText(BytesToText(body))); };
  steps.failure = [this](const ServiceFailure& failure) {
    TradingMyPlatesStatus->setText(QStringLiteral("Unable to load plates."));
    host_.showMessage(QStringLiteral("Unable to load your plates:\r\n") + failure.message);
  };
  // A reply for an account that has signed out since is dropped.
  steps.wanted = [this, token] { return account_.holds(token); };
  loads_.push_back(RunExchange(host_, this, PlateListExchange(token), std::move(steps)));
}

bool MyPlatesCard::CancelLoading() {
  bool any = false;
  for (const ExchangeTicket& load : std::exchange(loads_, {})) {
    any |= load.running();
    load.cancel();
  }
  return any;
}

void MyPlatesCard::ShowPlateList(const QString& reply) {
  switch (ClassifyPlateListReply(reply)) {
    case PlateListReplyKind::Error: {
      const QString message = PlateListErrorMessage(reply);
      if (SaysNotVerified(message)) Q_EMIT verificationLost();
      TradingMyPlatesStatus->setText(message);
      return;
    }
    case PlateListReplyKind::Unexpected:
      TradingMyPlatesStatus->setText(QStringLiteral("Unexpected server response."));
      return;
    case PlateListReplyKind::Plates:
      break;
  }
  RemovePlateRows();
  const std::vector<TraderPlate> plates = ParseTraderPlateList(reply);
  for (size_t n = 0; n < plates.size(); ++n) addPlateRow(plates[n], static_cast<int>(n));
  TradingMyPlatesStatus->setText(PlateCountText(static_cast<qsizetype>(rows_.size())));
}

void MyPlatesCard::addPlateRow(const TraderPlate& plate, int n) {
  auto* row = new TraderPlateRow(TradingMyPlatesCard, plate);
  row->setGeometry(14, TraderPlateRow::kTop + TraderPlateRow::kPitch * n, TradingMyPlatesCard->width() - 28,
                   TraderPlateRow::kHeight);
  row->raise();
  RoundedCard* edit = row->editButton();
  RoundedCard* remove = row->deleteButton();
  connect(edit, &RoundedCard::clicked, this, [this, edit] { TradingEditPlateClick(edit); });
  connect(remove, &RoundedCard::clicked, this, [this, remove] { TradingDeletePlateClick(remove); });
  rows_.append(row);
  placeRows();
}

void MyPlatesCard::RemovePlateRows() {
  const QList<TraderPlateRow*> old = rows_;
  rows_.clear();
  rowsOffset_ = 0;
  qDeleteAll(old);
}

void MyPlatesCard::placeRows() {
  const QWidget* card = TradingMyPlatesCard;
  const int bottom = card->height() - kBottomInset;
  for (int n = 0; n < rows_.size(); ++n) {
    TraderPlateRow* row = rows_[n];
    row->setGeometry(14, TraderPlateRow::kTop + TraderPlateRow::kPitch * n - rowsOffset_, card->width() - 28,
                     row->height());
    // The part of the row between the title line and the card's bottom shows.
    const int from = std::max(0, TraderPlateRow::kTop - row->y());
    const int to = std::min(row->height(), bottom - row->y());
    const bool visible = sections_.FTradingMyPlatesExpanded && to - from >= kLeastShown;
    row->setVisible(visible);
    if (!visible) continue;
    if (from == 0 && to == row->height()) {
      row->clearMask();
    } else {
      row->setMask(QRegion(0, from, row->width(), to - from));
    }
  }
}

TraderPlateRow* MyPlatesCard::rowOf(QObject* button, bool edit) const {
  for (TraderPlateRow* row : rows_) {
    if (button == (edit ? row->editButton() : row->deleteButton())) return row;
  }
  return nullptr;
}

void MyPlatesCard::TradingEditPlateClick(QObject* sender) {
  const TraderPlateRow* row = rowOf(sender, true);
  if (!row) return;
  Q_EMIT editRequested(row->plate());
}

void MyPlatesCard::TradingDeletePlateClick(QObject* sender) {
  const TraderPlateRow* row = rowOf(sender, false);
  if (!row || !host_.platform().confirm) return;
  // The id and the token as they are now, whatever happens before the answer.
  const qint32 id = row->plate().id;
  const QString token = account_.FTraderToken;
  QPointer<MyPlatesCard> self(this);
  host_.platform().confirm(TradingMyPlatesCard, QStringLiteral("Delete this plate from Tarnwick Trader?"),
                           [self, id, token](bool yes) {
                             if (yes && self) self->DeleteConfirmed(id, token);
                           });
}

void MyPlatesCard::DeleteConfirmed(qint32 id, const QString& token) {
  // Signed out while the question was open: the listing is no longer this account's to delete.
  if (!account_.holds(token)) return;
  ExchangeSteps steps;
  steps.reply = [this, id](const QByteArray& body) { ShowDeleteReply(id, BytesToText(body)); };
  steps.failure = [this](const ServiceFailure& failure) {
    host_.showMessage(QStringLiteral("Unable to delete plate:\r\n") + failure.message);
  };
  steps.wanted = [this, token] { return account_.holds(token); };
  RunExchange(host_, this, DeletePlateExchange(token, id), std::move(steps));
}

void MyPlatesCard::ShowDeleteReply(qint32 id, const QString& reply) {
  const TraderReplyReading reading = ReadTraderReply(reply, UnexpectedReplyText::Plain);
  if (!reading.ok) {
    host_.showMessage(reading.message);
    return;
  }
  Q_EMIT plateDeleted(id, reading.rest);
}

void MyPlatesCard::Clear() {
  RemovePlateRows();
  TradingMyPlatesStatus->clear();
}

void MyPlatesCard::showSection(bool expanded) {
  TradingMyPlatesTitle->setText(MyPlatesTitleText(expanded));
  placeRows();
}

void MyPlatesCard::applyLayout(const TradingLayout& l) {
  Place(TradingMyPlatesCard, l.myPlatesCard);
  PlaceSpan(TradingMyPlatesTitle, l.myPlatesTitle);
  PlaceSpan(TradingMyPlatesStatus, l.myPlatesStatus);
}
