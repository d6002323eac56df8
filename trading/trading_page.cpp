#include "trading/trading_page.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <optional>

#include "trading/account_panel.h"
#include "trading/my_plates_card.h"
#include "trading/sell_form.h"
#include "trading/trading_layout.h"
#include "trading/trading_widgets.h"
#include "ui/page_host.h"
#include "ui/style.h"
#include "ui/rounded_card.h"

TradingPage::TradingPage(PageHost& host, const TraderSettings& stored)
    : TradingScroll(new TradingScrollArea(this, QStringLiteral("TradingScroll"))), host_(host) {
  setObjectName(QStringLiteral("Trading"));
  QWidget* content = TradingScroll->content();
  FAccountPanel = new AccountPanel(content, host_, FAccount);
  FMyPlates = new MyPlatesCard(content, host_, FAccount, FSections);
  FSellForm = new SellForm(content, host_, FAccount);

  connect(FAccountPanel, &AccountPanel::accountShown, this, &TradingPage::ShowAccountState);
  connect(FAccountPanel, &AccountPanel::verified, this, &TradingPage::TraderVerified);
  connect(FAccountPanel, &AccountPanel::signedOut, this, &TradingPage::TraderSignedOut);
  connect(FMyPlates, &MyPlatesCard::verificationLost, FAccountPanel, &AccountPanel::GiveUpVerification);
  connect(FMyPlates, &MyPlatesCard::editRequested, this, &TradingPage::EditTraderPlate);
  connect(FMyPlates, &MyPlatesCard::plateDeleted, this, &TradingPage::TraderPlateDeleted);
  connect(FSellForm, &SellForm::plateSubmitted, this, &TradingPage::LoadMyTraderPlates);
  connect(FMyPlates->TradingMyPlatesTitle, &SectionTitle::clicked, this, &TradingPage::ToggleMyPlatesSection);
  connect(FSellForm->TradingTitle, &SectionTitle::clicked, this, &TradingPage::ToggleSellSection);

  FAccountPanel->LoadTraderSettings(stored);  // shows the account and applies the sections
  UpdateTradingSections();
  building_ = false;
}

void TradingPage::RunLayoutPass() {
  // While the page is being built the window is not ready for a pass; it runs
  // one itself once every page exists.
  if (building_) return;
  host_.requestLayout();
}

void TradingPage::LoadMyTraderPlates() {
  FMyPlates->LoadMyTraderPlates();
}

void TradingPage::ShowAccountState(bool verified) {
  FSellForm->TradingSubmitSection->setVisible(verified);
  if (!verified) CloseSellWhenUnverified(FSections);
  UpdateTradingSections();
  RunLayoutPass();
}

void TradingPage::TraderVerified() {
  LoadMyTraderPlates();
  FSellForm->TradingStatusLabel->setText(QStringLiteral("Account verified. You can now submit plates."));
}

void TradingPage::TraderSignedOut() {
  FSellForm->TradingStatusLabel->setText(QStringLiteral("Signed out."));
  FMyPlates->RemovePlateRows();
  FMyPlates->TradingMyPlatesStatus->clear();
  FSellForm->ResetPlateSubmitForm();
}

void TradingPage::EditTraderPlate(const TraderPlate& plate) {
  FSellForm->EditPlate(plate);
  OpenSellForEditing(FSections);
  UpdateTradingSections();
  RunLayoutPass();
  // In one column the sell section lies below "My plates": bring it into view.
  if (TradingScroll->width() < kTradingTwoColumnWidth) TradingScroll->scrollTo(FSellForm->TradingSubmitSection->y());
  FSellForm->TradingPlateEdit->setFocus(Qt::OtherFocusReason);
}

void TradingPage::TraderPlateDeleted(qint32 id, const QString& confirmation) {
  FSellForm->TradingStatusLabel->setText(confirmation);
  if (FSellForm->editId() == id) FSellForm->ResetPlateSubmitForm();
  LoadMyTraderPlates();
}

void TradingPage::ToggleMyPlatesSection() {
  if (ToggleMyPlates(FSections) && FAccount.usable()) LoadMyTraderPlates();
  UpdateTradingSections();
  RunLayoutPass();
}

void TradingPage::ToggleSellSection() {
  if (!FAccount.FTraderVerified) return;
  ToggleSell(FSections, FAccount.FTraderVerified);
  UpdateTradingSections();
  RunLayoutPass();
}

void TradingPage::UpdateTradingSections() {
  FMyPlates->TradingMyPlatesTitle->setText(MyPlatesTitleText(FSections.FTradingMyPlatesExpanded));
  FMyPlates->placeRows();
  FSellForm->TradingTitle->setText(SellTitleText(FSections.FTradingSubmitExpanded));
  FSellForm->showFields(FSections.FTradingSubmitExpanded);
}

void TradingPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  TradingScroll->setGeometry(rect());
  ApplyLayout();
}

void TradingPage::ApplyLayout() {
  const std::optional<TradingLayout> layout =
      ComputeTradingLayout(TradingScroll->width(), TradingScroll->height(), FAccount.FTraderVerified, FSections);
  if (!layout) return;
  const TradingLayout& l = *layout;
  TradingScroll->setContentSize(TradingScroll->width(), static_cast<int>(std::ceil(l.contentHeight)));
  Place(FAccountPanel->TradingAccountCard, l.accountCard);
  Place(FMyPlates->TradingMyPlatesCard, l.myPlatesCard);
  FAccountPanel->applyLayout(l);
  FMyPlates->applyLayout(l);
  FSellForm->applyLayout(l);
}
