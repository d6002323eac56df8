#pragma once

#include <QString>
#include <QWidget>

#include "trading/trader_account.h"
#include "trading/trader_replies.h"
#include "trading/trader_settings.h"
#include "trading/trading_sections.h"

class AccountPanel;
class MyPlatesCard;
class PageHost;
class SellForm;
class TradingScrollArea;

// The Trading tab: the account card, the "My plates" card and the sell section
// in one scroll area, in one column or, from 820 wide, two. The page holds the
// account and the sections' state and carries what one part asks of another.
class TradingPage : public QWidget {
  Q_OBJECT
 public:
  // `stored` is the trader settings file as the window read it at creation.
  TradingPage(PageHost& host, const TraderSettings& stored);

  bool traderVerified() const { return account_.FTraderVerified; }
  const QString& traderToken() const { return account_.FTraderToken; }
  void LoadMyTraderPlates();

  void ToggleMyPlatesSection();
  void ToggleSellSection();
  // Applies the two section flags to the titles, the plate rows and the sell fields.
  void UpdateTradingSections();
  const TradingSections& sections() const { return sections_; }

  // The Trading step of the layout pass.
  void ApplyLayout();

  AccountPanel& account() const { return *accountPanel_; }
  MyPlatesCard& myPlates() const { return *myPlates_; }
  SellForm& sellForm() const { return *sellForm_; }
  TradingScrollArea* TradingScroll;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowAccountState(bool verified);
  void TraderVerified();
  void TraderSignedOut();
  void EditTraderPlate(const TraderPlate& plate);
  void TraderPlateDeleted(qint32 id, const QString& confirmation);
  void RunLayoutPass();

  PageHost& host_;
  TraderAccount account_;
  TradingSections sections_;
  AccountPanel* accountPanel_;
  MyPlatesCard* myPlates_;
  SellForm* sellForm_;
  bool building_ = true;
};
