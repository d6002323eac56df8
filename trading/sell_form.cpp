#include "trading/sell_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "service/service_text.h"
#include "trading/trader_account.h"
#include "trading/trader_requests.h"
#include "trading/trading_layout.h"
#include "trading/trading_sections.h"
#include "trading/trading_widgets.h"
#include "ui/colours.h"
#include "ui/exchange_runner.h"
#include "ui/page_host.h"
#include "ui/rounded_card.h"
#include "ui/style.h"

namespace {

constexpr CardButtonStyle kSubmitStyle{colours::kPrimaryFill, colours::kPrimaryBorder, 7, 16, true, colours::kWhite};

QString submitCaption(qint32 editId) {
  return editId > 0 ? QStringLiteral("SAVE CHANGES") : QStringLiteral("SUBMIT PLATE");
}

}  // namespace

SellForm::SellForm(QWidget* parent, PageHost& host, const TraderAccount& account)
    : QObject(parent), TradingSubmitSection(new QWidget(parent)), host_(host), account_(account) {
  build();
}

void SellForm::build() {
  TradingSubmitSection->setObjectName(QStringLiteral("TradingSubmitSection"));
  TradingIntroCard = new RoundedCard(TradingSubmitSection, QStringLiteral("TradingIntroCard"), colours::kCardFill,
                                     colours::kCardBorder, 10);
  QWidget* card = TradingIntroCard;
  TradingTitle = new SectionTitle(card, QStringLiteral("TradingTitle"));
  StyleCardTitle(TradingTitle, 10);
  TradingTitle->setText(SellTitleText(false));

  TradingPlateLabel = MakeFieldLabel(card, QStringLiteral("TradingPlateLabel"), QStringLiteral("Registration"), 46);
  TradingPlateEdit = MakeField(card, QStringLiteral("TradingPlateEdit"), QStringLiteral("Registration"), 66);
  TradingPlateEdit->setMaxLength(8);
  UpperCaseAsTyped(TradingPlateEdit);
  TradingPriceLabel = MakeFieldLabel(card, QStringLiteral("TradingPriceLabel"), QStringLiteral("Asking price"), 46);
  TradingPriceEdit = MakeField(card, QStringLiteral("TradingPriceEdit"), QStringLiteral("Asking price"), 66);
  TradingPriceEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  TradingKeywordLabel =
      MakeFieldLabel(card, QStringLiteral("TradingKeywordLabel"), QStringLiteral("Word / keyword (optional)"), 108);
  TradingKeywordEdit =
      MakeField(card, QStringLiteral("TradingKeywordEdit"), QStringLiteral("Word / keyword (optional)"), 128);
  UpperCaseAsTyped(TradingKeywordEdit);
  TradingUrlLabel =
      MakeFieldLabel(card, QStringLiteral("TradingUrlLabel"), QStringLiteral("Listing URL (optional)"), 170);
  TradingUrlEdit = MakeField(card, QStringLiteral("TradingUrlEdit"), QStringLiteral("https://..."), 190);
  TradingUrlEdit->setInputMethodHints(Qt::ImhUrlCharactersOnly);

  TradingSubmitCard = MakeCardButton(card, QStringLiteral("TradingSubmitCard"), QStringLiteral("TradingSubmitText"),
                                     submitCaption(0), kSubmitStyle);
  TradingSubmitCard->setGeometry(14, 238, 100, 42);
  TradingSubmitText = CardCaption(TradingSubmitCard);
  connect(TradingSubmitCard, &RoundedCard::clicked, this, &SellForm::TradingSubmitClick);
  connect(TradingTitle, &SectionTitle::clicked, this, &SellForm::titleClicked);

  TradingStatusLabel = MakeLabel(card, QStringLiteral("TradingStatusLabel"), QString(), 14, colours::kTextGreen);
  TradingStatusLabel->setGeometry(14, 290, 100, 42);
  TradingStatusLabel->setAlignment(Qt::AlignCenter);
  TradingStatusLabel->setWordWrap(true);
}

void SellForm::ResetPlateSubmitForm() {
  FTradingEditId = 0;
  for (QLineEdit* field : {TradingPlateEdit, TradingPriceEdit, TradingKeywordEdit, TradingUrlEdit}) field->clear();
  TradingSubmitText->setText(submitCaption(0));
}

void SellForm::EditPlate(const TraderPlate& plate) {
  FTradingEditId = plate.id;
  TradingPlateEdit->setText(plate.vrm);
  TradingPriceEdit->setText(plate.price);
  TradingKeywordEdit->setText(plate.keyword);
  TradingUrlEdit->setText(plate.url);
  TradingSubmitText->setText(submitCaption(plate.id));
  TradingStatusLabel->setText(QStringLiteral("Editing ") + plate.vrm);
  TradingPlateEdit->setFocus(Qt::OtherFocusReason);
}

void SellForm::TradingSubmitClick() {
  if (!account_.usable()) {
    host_.showMessage(QStringLiteral("Verify your trader account first."));
    return;
  }
  const PlateSubmission submission =
      MakePlateSubmission(account_.FTraderToken, TradingPlateEdit->text(), TradingPriceEdit->text(),
                          TradingKeywordEdit->text(), TradingUrlEdit->text(), FTradingEditId, QLocale());
  if (submission.plate.isEmpty()) {
    host_.showMessage(QStringLiteral("Enter the registration."));
    return;
  }
  if (submission.price.isEmpty()) {
    host_.showMessage(QStringLiteral("Enter the asking price."));
    return;
  }
  ExchangeSteps steps;
  steps.sending = [this] { TradingStatusLabel->clear(); };
  steps.reply = [this](const QByteArray& body) { ShowSubmitReply(BytesToText(body)); };
  steps.failure = [this](const ServiceFailure& failure) {
    host_.showMessage(QStringLiteral("Unable to submit plate:\r\n") + failure.message);
  };
  // The answer concerns the account it was sent for only.
  steps.wanted = [this, token = submission.token] { return account_.holds(token); };
  RunExchange(host_, this, SubmissionExchange(submission), std::move(steps));
}

void SellForm::ShowSubmitReply(const QString& reply) {
  const TraderReplyReading reading = ReadTraderReply(reply, UnexpectedReplyText::WithReply);
  if (!reading.ok) {
    // The form and the listing being edited stay for another try.
    host_.showMessage(reading.message);
    return;
  }
  TradingStatusLabel->setText(reading.rest);
  ResetPlateSubmitForm();
  Q_EMIT plateSubmitted();
}

void SellForm::showStatus(const QString& text) {
  TradingStatusLabel->setText(text);
}

void SellForm::setAvailable(bool available) {
  TradingSubmitSection->setVisible(available);
}

int SellForm::sectionTop() const {
  return TradingSubmitSection->y();
}

void SellForm::showSection(bool expanded) {
  TradingTitle->setText(SellTitleText(expanded));
  for (QWidget* w : std::initializer_list<QWidget*>{
           TradingPlateLabel, TradingPlateEdit, TradingPriceLabel, TradingPriceEdit, TradingKeywordLabel,
           TradingKeywordEdit, TradingUrlLabel, TradingUrlEdit, TradingSubmitCard, TradingStatusLabel}) {
    w->setVisible(expanded);
  }
}

void SellForm::applyLayout(const TradingLayout& l) {
  Place(TradingSubmitSection, l.submitSection);
  Place(TradingIntroCard, l.introCard);
  for (QWidget* w :
       std::initializer_list<QWidget*>{TradingTitle, TradingKeywordLabel, TradingKeywordEdit, TradingUrlLabel,
                                       TradingUrlEdit, TradingSubmitCard, TradingStatusLabel}) {
    PlaceSpan(w, l.sellWide);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{TradingPlateLabel, TradingPlateEdit}) PlaceSpan(w, l.plate);
  for (QWidget* w : std::initializer_list<QWidget*>{TradingPriceLabel, TradingPriceEdit}) PlaceSpan(w, l.price);
}
