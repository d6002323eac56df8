#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <vector>

#include "trading/trader_replies.h"
#include "ui/elided_label.h"
#include "ui/exchange_runner.h"

class PageHost;
class QLabel;
class QWidget;
class RoundedCard;
class SectionTitle;
class TraderPlateRow;
struct TraderAccount;
struct TradingLayout;
struct TradingSections;

// The "My plates" card: the trader's listed plates as rows standing directly on
// the card, each with "Edit" and "Delete", and a status line at the top right.
class MyPlatesCard : public QObject {
  Q_OBJECT
 public:
  MyPlatesCard(QWidget* parent, PageHost& host, const TraderAccount& account, const TradingSections& sections);

  // Reloads the list for a usable account; otherwise only clears the status line.
  void LoadMyTraderPlates();
  // Stops the plates loading, if they are: the status line says what it said
  // before. False when nothing was loading.
  bool CancelLoading();
  // No rows and no status: the account signed out.
  void Clear();
  // The section's title shows it open or closed; the rows show exactly while
  // it is open, as far as they fit inside the card.
  void showSection(bool expanded);
  void applyLayout(const TradingLayout& layout);

 Q_SIGNALS:
  // A click on the title (or the status line over it).
  void titleClicked();
  // The list was refused with "not verified": the account is to be given up.
  void verificationLost();
  void editRequested(const TraderPlate& plate);
  // The service confirmed a deletion with `confirmation`.
  void plateDeleted(qint32 id, const QString& confirmation);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RemovePlateRows();
  // Sizes the rows to the card and shows them exactly while the section is
  // open, as far as they fit inside the card.
  void placeRows();
  // Click handlers of every row's buttons; a sender that is not such a button
  // does nothing.
  void TradingEditPlateClick(QObject* sender);
  void TradingDeletePlateClick(QObject* sender);
  void ShowPlateList(const QString& reply);
  void DeleteConfirmed(qint32 id, const QString& token);
  void ShowDeleteReply(qint32 id, const QString& reply);
  TraderPlateRow* rowOf(QObject* button, bool edit) const;
  void addPlateRow(const TraderPlate& plate, int n);

  RoundedCard* TradingMyPlatesCard;
  SectionTitle* TradingMyPlatesTitle;
  ElidedLabel* TradingMyPlatesStatus;
  PageHost& host_;
  const TraderAccount& account_;
  const TradingSections& sections_;
  QList<TraderPlateRow*> rows_;
  // How far the rows are scrolled up inside the card, for more plates than fit.
  int rowsOffset_ = 0;
  // The loads of the list in flight (they may overlap), and the status line before the first.
  std::vector<ExchangeTicket> loads_;
  QString statusBeforeLoad_;
};
