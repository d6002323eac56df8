#pragma once

#include <QObject>
#include <QtGlobal>

#include "trading/trader_replies.h"

class PageHost;
class QLabel;
class QLineEdit;
class QWidget;
class RoundedCard;
class SectionTitle;
struct TraderAccount;
struct TradingLayout;

// The sell section: a new listing, or changes to a listed plate taken in with
// "Edit", sent by one button. The status line under it also carries the
// account's and the plate list's confirmations.
class SellForm : public QObject {
  Q_OBJECT
 public:
  SellForm(QWidget* parent, PageHost& host, const TraderAccount& account);

  void TradingSubmitClick();
  // Back to a new, empty listing; the status line stays.
  void ResetPlateSubmitForm();
  // Takes a listed plate into the form; the next submission updates it.
  void EditPlate(const TraderPlate& plate);
  qint32 editId() const { return FTradingEditId; }

  // The fields, the button and the status line are shown exactly while open.
  void showFields(bool expanded);
  void applyLayout(const TradingLayout& layout);

  QWidget* TradingSubmitSection;
  RoundedCard* TradingIntroCard;
  SectionTitle* TradingTitle;
  QLabel* TradingPlateLabel;
  QLineEdit* TradingPlateEdit;
  QLabel* TradingPriceLabel;
  QLineEdit* TradingPriceEdit;
  QLabel* TradingKeywordLabel;
  QLineEdit* TradingKeywordEdit;
  QLabel* TradingUrlLabel;
  QLineEdit* TradingUrlEdit;
  RoundedCard* TradingSubmitCard;
  QLabel* TradingSubmitText;
  QLabel* TradingStatusLabel;

 Q_SIGNALS:
  // The service took the listing; the form is reset.
  void plateSubmitted();

 private:
  void build();
  void ShowSubmitReply(const QString& reply);

  PageHost& host_;
  const TraderAccount& account_;
  qint32 FTradingEditId = 0;
};
