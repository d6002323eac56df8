#include "trading/trading_page.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <optional>

#include "trading/account_panel.h"
#include "trading/my_plates_card.h"
#include "trading/sell_form.h"
#include "trading/trading_layout.h"
#include "trading/trading_rules.h"
#include "trading/trading_widgets.h"
#include "ui/page_host.h"
#include "ui/rounded_card.h"
#include "ui/style.h"

TradingPage::TradingPage(PageHost& host, const TraderSettings& stored)
    : TradingScroll(new TradingScrollArea(this, QStringLiteral("TradingScroll"))), host_(host) {
  setObjectName(QStringLiteral("Trading"));
  QWidget* content = TradingScroll->content();
  accountPanel_ = new AccountPanel(content, host_, account_);
  myPlates_ = new MyPlatesCard(content, host_, account_, sections_);
  sellForm_ = new SellForm(content, host_, account_);

  connect(accountPanel_, &AccountPanel::accountShown, this, &TradingPage::ShowAccountState);
  connect(accountPanel_, &AccountPanel::verified, this, &TradingPage::TraderVerified);
  connect(accountPanel_, &AccountPanel::signedOut, this, &TradingPage::TraderSignedOut);
  connect(myPlates_, &MyPlatesCard::verificationLost, accountPanel_, &AccountPanel::GiveUpVerification);
  connect(myPlates_, &MyPlatesCard::editRequested, this, &TradingPage::EditTraderPlate);
  connect(myPlates_, &MyPlatesCard::plateDeleted, this, &TradingPage::TraderPlateDeleted);
  connect(sellForm_, &SellForm::plateSubmitted, this, &TradingPage::LoadMyTraderPlates);
  connect(myPlates_, &MyPlatesCard::titleClicked, this, &TradingPage::ToggleMyPlatesSection);
  connect(sellForm_, &SellForm::titleClicked, this, &TradingPage::ToggleSellSection);

  accountPanel_->LoadTraderSettings(stored);  // shows the account and applies the sections
  UpdateTradingSections();
  building_ = false;
}

void TradingPage::RunLayoutPass() {
  // While the page is being built the window is not ready for a pass; it runs
  // one itself once every page exists.
  if (building_) return;
  host_.ApplyAdaptiveLayout();
}

bool TradingPage::WantedAtStart(const TraderSettings& stored) {
  return !stored.token.isEmpty();
}

void TradingPage::StartupFinished() {
  if (account_.usable()) LoadMyTraderPlates();
}

void TradingPage::MainNavigation(bool tradingTabIsSender, bool tradingIsActive) {
  if (ShouldReloadTraderPlates(tradingTabIsSender, tradingIsActive, account_.FTraderVerified, account_.FTraderToken)) {
    LoadMyTraderPlates();
  }
}

bool TradingPage::CancelLoading() {
  return myPlates_->CancelLoading();
}

void TradingPage::LoadMyTraderPlates() {
  myPlates_->LoadMyTraderPlates();
}

void TradingPage::ShowAccountState(bool verified) {
  sellForm_->setAvailable(verified);
  if (!verified) CloseSellWhenUnverified(sections_);
  UpdateTradingSections();
  RunLayoutPass();
}

void TradingPage::TraderVerified() {
  LoadMyTraderPlates();
  sellForm_->showStatus(QStringLiteral("Account verified. You can now submit plates."));
}

void TradingPage::TraderSignedOut() {
  sellForm_->showStatus(QStringLiteral("Signed out."));
  myPlates_->Clear();
  sellForm_->ResetPlateSubmitForm();
}

void TradingPage::EditTraderPlate(const TraderPlate& plate) {
  sellForm_->EditPlate(plate);
  OpenSellForEditing(sections_);
  UpdateTradingSections();
  RunLayoutPass();
  // In one column the sell section lies below "My plates": bring it into view.
  if (TradingScroll->width() < kTradingTwoColumnWidth) TradingScroll->scrollTo(sellForm_->sectionTop());
}

void TradingPage::TraderPlateDeleted(qint32 id, const QString& confirmation) {
  sellForm_->showStatus(confirmation);
  if (sellForm_->editId() == id) sellForm_->ResetPlateSubmitForm();
  LoadMyTraderPlates();
}

void TradingPage::ToggleMyPlatesSection() {
  if (ToggleMyPlates(sections_) && account_.usable()) LoadMyTraderPlates();
  UpdateTradingSections();
  RunLayoutPass();
}

void TradingPage::ToggleSellSection() {
  if (!account_.FTraderVerified) return;
  ToggleSell(sections_, account_.FTraderVerified);
  UpdateTradingSections();
  RunLayoutPass();
}

void TradingPage::UpdateTradingSections() {
  myPlates_->showSection(sections_.FTradingMyPlatesExpanded);
  sellForm_->showSection(sections_.FTradingSubmitExpanded);
}

void TradingPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  TradingScroll->setGeometry(rect());
  ApplyLayout();
}

void TradingPage::ApplyLayout() {
  const std::optional<TradingLayout> layout =
      ComputeTradingLayout(TradingScroll->width(), TradingScroll->height(), account_.FTraderVerified, sections_);
  if (!layout) return;
  const TradingLayout& l = *layout;
  TradingScroll->setContentSize(TradingScroll->width(), static_cast<int>(std::ceil(l.contentHeight)));
  accountPanel_->applyLayout(l);
  myPlates_->applyLayout(l);
  sellForm_->applyLayout(l);
}
