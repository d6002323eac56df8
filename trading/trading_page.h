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

  // Whether the page is wanted before anyone looks at the tab: a trader
  // verified in an earlier run has plates to load.
  static bool WantedAtStart(const TraderSettings& stored);
  // The window's start-up load is over: the plates of a verified trader load now.
  void StartupFinished();
  // A change of main tab, or a click on a tab: the plates reload when the
  // Trading tab is the one chosen or clicked, for a verified trader.
  void MainNavigation(bool tradingTabIsSender, bool tradingIsActive);

  bool traderVerified() const { return account_.FTraderVerified; }
  const QString& traderToken() const { return account_.FTraderToken; }
  TradingSections sections() const { return sections_; }

  // The Trading step of the layout pass.
  void ApplyLayout();
  // Esc on the tab: stops the plates loading. False when nothing was loading.
  bool CancelLoading();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LoadMyTraderPlates();
  void ToggleMyPlatesSection();
  void ToggleSellSection();
  // Applies the two section flags to the titles, the plate rows and the sell fields.
  void UpdateTradingSections();
  void ShowAccountState(bool verified);
  void TraderVerified();
  void TraderSignedOut();
  void EditTraderPlate(const TraderPlate& plate);
  void TraderPlateDeleted(qint32 id, const QString& confirmation);
  void RunLayoutPass();

  TradingScrollArea* TradingScroll;
  PageHost& host_;
  TraderAccount account_;
  TradingSections sections_;
  AccountPanel* accountPanel_;
  MyPlatesCard* myPlates_;
  SellForm* sellForm_;
  bool building_ = true;
};
