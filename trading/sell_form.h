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

  // Back to a new, empty listing; the status line stays.
  void ResetPlateSubmitForm();
  // Takes a listed plate into the form, the registration field focused; the
  // next submission updates it.
  void EditPlate(const TraderPlate& plate);
  qint32 editId() const { return FTradingEditId; }
  // The line under the button, which also carries the account's confirmations.
  void showStatus(const QString& text);
  // The section is there for a verified trader only.
  void setAvailable(bool available);
  // Where the section starts in the trading panel.
  int sectionTop() const;
  // The title shows the section open or closed; the fields, the button and the
  // status line are shown exactly while it is open.
  void showSection(bool expanded);
  void applyLayout(const TradingLayout& layout);

 Q_SIGNALS:
  // The service took the listing; the form is reset.
  void plateSubmitted();
  void titleClicked();

 private:
  void build();
  void TradingSubmitClick();
  void ShowSubmitReply(const QString& reply);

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

  PageHost& host_;
  const TraderAccount& account_;
  qint32 FTradingEditId = 0;
};
