#include "trading/account_panel.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include "ui/open_link.h"
#include "service/ini_file.h"
#include "service/service_text.h"
#include "trading/trader_replies.h"
#include "trading/trader_requests.h"
#include "trading/trader_settings.h"
#include "trading/trading_layout.h"
#include "trading/trading_widgets.h"
#include "ui/colours.h"
#include "ui/exchange_runner.h"
#include "ui/field_edit.h"
#include "ui/page_host.h"
#include "ui/rounded_card.h"
#include "ui/style.h"

namespace {

constexpr double kButtonFontSize = 14;
constexpr CardButtonStyle kQuietStyle{colours::kUnselectedFill, colours::kChoiceBorder, 6, kButtonFontSize, true,
                                      colours::kTextBright};
constexpr CardButtonStyle kVerifyStyle{colours::kPrimaryFill, colours::kPrimaryBorder, 6, kButtonFontSize, true,
                                       colours::kWhite};
constexpr CardButtonStyle kDangerStyle{colours::kDangerFill, colours::kDangerBorder, 6, kButtonFontSize, true,
                                       colours::kDangerText};

const QString kUnverifiedText = QStringLiteral("Create or verify your trader account by email");
const QString kVerifyFailed = QStringLiteral("[V7] Unable to verify code:\r\n");

}  // namespace

AccountPanel::AccountPanel(QWidget* parent, PageHost& host, TraderAccount& account)
    : QObject(parent),
      TradingAccountCard(
          new RoundedCard(parent, QStringLiteral("TradingAccountCard"), colours::kCardFill, colours::kCardBorder, 10)),
      host_(host),
      account_(account) {
  build();
}

void AccountPanel::build() {
  QWidget* card = TradingAccountCard;
  TradingAccountTitle = MakeLabel(card, QStringLiteral("TradingAccountTitle"), QStringLiteral("Trader account"), 18,
                                  colours::kTextBright, true);
  StyleCardTitle(TradingAccountTitle, 10);

  TradingVerifiedTick =
      MakeLabel(card, QStringLiteral("TradingVerifiedTick"), QStringLiteral("\u2713"), 17, colours::kTextGreen, true);
  TradingVerifiedTick->setGeometry(14, 32, 20, 22);
  TradingVerifiedTick->hide();
  TradingAccountStatusLabel =
      MakeLabel(card, QStringLiteral("TradingAccountStatusLabel"), kUnverifiedText, 14, colours::kTextHint);
  TradingAccountStatusLabel->setGeometry(14, 34, 100, 20);

  TradingNameLabel = MakeFieldLabel(card, QStringLiteral("TradingNameLabel"), QStringLiteral("Your name"), 60);
  TradingNameEdit = MakeField(card, QStringLiteral("TradingNameEdit"), QStringLiteral("Your name"), 80);
  TradingEmailLabel = MakeFieldLabel(card, QStringLiteral("TradingEmailLabel"), QStringLiteral("Email address"), 122);
  TradingEmailEdit = MakeField(card, QStringLiteral("TradingEmailEdit"), QStringLiteral("Email address"), 142);
  TradingEmailEdit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  TradingPhoneLabel =
      MakeFieldLabel(card, QStringLiteral("TradingPhoneLabel"), QStringLiteral("Phone (optional)"), 122);
  TradingPhoneEdit = MakeField(card, QStringLiteral("TradingPhoneEdit"), QStringLiteral("Phone (optional)"), 142);
  TradingPhoneEdit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  // The three go into the settings file: what is typed or pasted stays one line.
  for (QLineEdit* field : {TradingNameEdit, TradingEmailEdit, TradingPhoneEdit}) {
    field->setValidator(new SingleLineValidator(field));
  }

  TradingCodeLabel = MakeFieldLabel(card, QStringLiteral("TradingCodeLabel"), QStringLiteral("Verification code"), 184);
  TradingCodeEdit = MakeField(card, QStringLiteral("TradingCodeEdit"), QStringLiteral("6 digit code"), 204);
  TradingCodeEdit->setMaxLength(6);
  TradingCodeEdit->setInputMethodHints(Qt::ImhDigitsOnly);
  TradingSendCodeCard =
      MakeCardButton(card, QStringLiteral("TradingSendCodeCard"), QStringLiteral("TradingSendCodeText"),
                     QStringLiteral("Email code"), kQuietStyle);
  TradingSendCodeCard->setGeometry(14, 204, 100, 34);
  TradingVerifyCard = MakeCardButton(card, QStringLiteral("TradingVerifyCard"), QStringLiteral("TradingVerifyText"),
                                     QStringLiteral("Verify"), kVerifyStyle);
  TradingVerifyCard->setGeometry(14, 204, 100, 34);

  TradingSignOutCard = MakeCardButton(card, QStringLiteral("TradingSignOutCard"), QStringLiteral("TradingSignOutText"),
                                      QStringLiteral("Sign out"), kQuietStyle);
  TradingSignOutCard->setGeometry(14, 212, 100, 34);
  TradingSignOutCard->hide();
  TradingDeleteAccountCard =
      MakeCardButton(card, QStringLiteral("TradingDeleteAccountCard"), QStringLiteral("TradingDeleteAccountText"),
                     QStringLiteral("Delete account & data"), kDangerStyle);
  TradingDeleteAccountCard->setGeometry(14, 212, 100, 34);
  TradingDeleteAccountCard->hide();

  connect(TradingSendCodeCard, &RoundedCard::clicked, this, &AccountPanel::TradingSendCodeClick);
  connect(TradingVerifyCard, &RoundedCard::clicked, this, &AccountPanel::TradingVerifyClick);
  connect(TradingSignOutCard, &RoundedCard::clicked, this, &AccountPanel::TradingSignOutClick);
  connect(TradingDeleteAccountCard, &RoundedCard::clicked, this, &AccountPanel::TradingDeleteAccountClick);
}

QString AccountPanel::settingsPath() const {
  return TraderSettingsPath(host_.platform().documentsDir);
}

void AccountPanel::LoadTraderSettings(const TraderSettings& settings) {
  account_.setToken(settings.token);
  TradingNameEdit->setText(settings.name);
  TradingEmailEdit->setText(settings.email);
  TradingPhoneEdit->setText(settings.phone);
  UpdateTraderAccountStatus();
}

bool AccountPanel::SaveTraderSettings() {
  const QString path = settingsPath();
  const FileSaveResult result =
      SaveTraderSettingsFile(path, {account_.FTraderToken, TrimControl(TradingNameEdit->text()),
                                    TrimControl(TradingEmailEdit->text()), TrimControl(TradingPhoneEdit->text())});
  if (!result.keptAsidePath.isEmpty()) host_.showMessage(KeptAsideMessage(result, path));
  if (!result) host_.showMessage(SaveFailureMessage(QStringLiteral("trader account"), path, result.error));
  return result.saved;
}

void AccountPanel::UpdateTraderAccountStatus() {
  const bool v = account_.FTraderVerified;
  for (QWidget* w :
       std::initializer_list<QWidget*>{TradingCodeLabel, TradingCodeEdit, TradingSendCodeCard, TradingVerifyCard}) {
    w->setVisible(!v);
  }
  TradingSignOutCard->setVisible(v);
  TradingDeleteAccountCard->setVisible(v);
  for (QLineEdit* field : {TradingNameEdit, TradingEmailEdit, TradingPhoneEdit}) field->setEnabled(!v);
  TradingVerifiedTick->setVisible(v);
  QLabel* status = TradingAccountStatusLabel;
  status->move(v ? 46 : 14, status->y());
  status->setText(v ? QStringLiteral("Verified trader account") : kUnverifiedText);
  SetTextColour(status, v ? colours::kTextGreen : colours::kTextHint);
  Q_EMIT accountShown(v);
}

void AccountPanel::GiveUpVerification() {
  account_.setToken(QString());
  SaveTraderSettings();
  UpdateTraderAccountStatus();
  TradingAccountStatusLabel->setText(QStringLiteral("Account needs verification - request a new code"));
}

void AccountPanel::TradingSendCodeClick() {
  const QString name = TrimControl(TradingNameEdit->text());
  const QString email = TrimControl(TradingEmailEdit->text());
  const QString phone = TrimControl(TradingPhoneEdit->text());
  if (name.isEmpty()) {
    host_.showMessage(QStringLiteral("Enter your name."));
    return;
  }
  if (email.isEmpty()) {
    host_.showMessage(QStringLiteral("Enter your email address."));
    return;
  }
  ExchangeSteps steps;
  steps.reply = [this](const QByteArray& body) {
    const TraderReplyReading reading = ReadTraderReply(BytesToText(body), UnexpectedReplyText::WithReply);
    if (!reading.ok) {
      host_.showMessage(reading.message);
      return;
    }
    TradingAccountStatusLabel->setText(QStringLiteral("Email sent - enter the 6 digit code"));
    TradingCodeEdit->setFocus(Qt::OtherFocusReason);
  };
  steps.failure = [this](const ServiceFailure& failure) {
    host_.showMessage(QStringLiteral("Unable to send verification email:\r\n") + failure.message);
  };
  RunExchange(host_, this, CodeRequestExchange(name, email, phone), std::move(steps));
}

void AccountPanel::TradingVerifyClick() {
  const QString email = TrimControl(TradingEmailEdit->text());
  const QString code = TrimControl(TradingCodeEdit->text());
  if (code.size() != 6) {
    host_.showMessage(QStringLiteral("Enter the 6 digit verification code."));
    return;
  }
  ExchangeSteps steps;
  steps.reply = [this](const QByteArray& body) { ShowVerificationReply(BytesToText(body)); };
  steps.failure = [this](const ServiceFailure& failure) { host_.showMessage(VerificationFailureMessage(failure)); };
  RunExchange(host_, this, VerificationExchange(email, code), std::move(steps));
}

void AccountPanel::ShowVerificationReply(const QString& reply) {
  const TraderReplyReading reading = ReadTraderReply(reply, UnexpectedReplyText::WithReply);
  if (!reading.ok) {
    host_.showMessage(reading.message);
    return;
  }
  const QString token = ExtractTraderToken(reply);
  // A token must fit on one line of the settings file: one that cannot is a
  // failed verification, not a stored token (and is never shown).
  if (HasControlCharacters(token)) {
    host_.showMessage(kVerifyFailed + QStringLiteral("The service sent a token that cannot be stored."));
    return;
  }
  account_.setToken(token);
  // "OK|" without a token leaves the account as it was: nothing saved, nothing said.
  if (!account_.FTraderVerified) return;
  SaveTraderSettings();
  UpdateTraderAccountStatus();
  Q_EMIT verified();
}

void AccountPanel::TradingSignOutClick() {
  account_.setToken(QString());
  SaveTraderSettings();
  UpdateTraderAccountStatus();
  Q_EMIT signedOut();
}

void AccountPanel::TradingDeleteAccountClick() {
  if (!account_.FTraderVerified) return;
  const QString page = host_.platform().baseUrl + QLatin1String(endpoints::kDeleteAccountPage);
  if (!OpenLink(host_.platform(), page)) {
    host_.showMessage(QStringLiteral("Open ") + page +
                      QStringLiteral(" to request deletion of your trader account and data."));
  }
}

void AccountPanel::applyLayout(const TradingLayout& l) {
  Place(TradingAccountCard, l.accountCard);
  for (QWidget* w :
       std::initializer_list<QWidget*>{TradingAccountTitle, TradingNameLabel, TradingNameEdit, TradingCodeLabel}) {
    PlaceSpan(w, l.accountWide);
  }
  PlaceSpan(TradingAccountStatusLabel, l.accountStatus);
  for (QWidget* w : std::initializer_list<QWidget*>{TradingEmailLabel, TradingEmailEdit, TradingSignOutCard}) {
    PlaceSpan(w, l.accountLeft);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{TradingPhoneLabel, TradingPhoneEdit, TradingDeleteAccountCard}) {
    PlaceSpan(w, l.accountRight);
  }
  PlaceSpan(TradingCodeEdit, l.codeEdit);
  PlaceSpan(TradingSendCodeCard, l.sendCode);
  PlaceSpan(TradingVerifyCard, l.verify);
  // Narrow windows leave the buttons less room than their captions want.
  for (RoundedCard* button : {TradingSendCodeCard, TradingVerifyCard, TradingSignOutCard, TradingDeleteAccountCard}) {
    FitCaptionToCard(button, kButtonFontSize);
  }
}
