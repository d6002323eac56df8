#pragma once

#include <QObject>
#include <QString>

#include "trading/trader_account.h"
#include "trading/trader_settings.h"

class PageHost;
class QLabel;
class QLineEdit;
class QWidget;
class RoundedCard;
struct TradingLayout;

// The account card: the trader's name, e-mail address and phone, the e-mailed
// code and its verification, sign-out and the way to the deletion page. It keeps
// the trader settings file in step with the account.
class AccountPanel : public QObject {
  Q_OBJECT
 public:
  AccountPanel(QWidget* parent, PageHost& host, TraderAccount& account);

  // Shows the settings read from the file when the window was made.
  void LoadTraderSettings(const TraderSettings& settings);
  // Writes the token and the three fields; a failure is told to the user.
  bool SaveTraderSettings();
  // Shows the account state on the card, then tells the page (accountShown).
  void UpdateTraderAccountStatus();
  // The service no longer accepts the token: back to unverified, saved.
  void GiveUpVerification();

  void applyLayout(const TradingLayout& layout);

 Q_SIGNALS:
  // The card shows the account state; the sell section and the sections follow.
  void accountShown(bool verified);
  // A verification was answered with a token, which is now saved.
  void verified();
  void signedOut();

 private:
  void build();
  void TradingSendCodeClick();
  void TradingVerifyClick();
  void TradingSignOutClick();
  void TradingDeleteAccountClick();
  QString settingsPath() const;
  void ShowVerificationReply(const QString& reply);

  RoundedCard* TradingAccountCard;
  QLabel* TradingAccountTitle;
  QLabel* TradingVerifiedTick;
  QLabel* TradingAccountStatusLabel;
  QLabel* TradingNameLabel;
  QLineEdit* TradingNameEdit;
  QLabel* TradingEmailLabel;
  QLineEdit* TradingEmailEdit;
  QLabel* TradingPhoneLabel;
  QLineEdit* TradingPhoneEdit;
  QLabel* TradingCodeLabel;
  QLineEdit* TradingCodeEdit;
  RoundedCard* TradingSendCodeCard;
  RoundedCard* TradingVerifyCard;
  RoundedCard* TradingSignOutCard;
  RoundedCard* TradingDeleteAccountCard;
  PageHost& host_;
  TraderAccount& account_;
};
