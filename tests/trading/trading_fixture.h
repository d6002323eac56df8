#pragma once

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "tests/support/form_fixture.h"
#include "trading/account_panel.h"
#include "trading/my_plates_card.h"
#include "trading/sell_form.h"
#include "trading/trader_settings.h"
#include "trading/trading_page.h"
#include "trading/trading_widgets.h"

// The window against a fake service, for the Trading tab: the settings file in
// the test's documents folder, the trader scripts answered by the fake.
class TradingWindowTest : public FormTest {
 protected:
  static constexpr const char* kAccount = "trader_account.php";
  static constexpr const char* kManage = "trader_manage.php";
  static constexpr const char* kSubmit = "trader_submit.php";

  // Three plate elements; the one with id 0 makes no row.
  static QByteArray ThreePlates() {
    return "<?xml version=\"1.0\"?>\n<plates>\n"
           "<plate id=\"11\" vrm=\"R0 SE\" price=\"2500\" keyword=\"ROSE\" url=\"https://t.example/11\" "
           "status=\"Live\"/>\n"
           "<plate id=\"0\" vrm=\"BAD 0\" price=\"1\" keyword=\"\" url=\"\" status=\"x\"/>\n"
           "<plate id=\"12\" vrm=\"KIM 1\" price=\"999.99\" keyword=\"K\tIM\" url=\"\" status=\"Pending review\"/>\n"
           "</plates>";
  }

  void SetUp() override { fake.script("age_data.php", {200, AgeList(3)}); }

  QString SettingsPath() const { return QDir(platform.docs.path()).filePath(TraderSettingsFileName()); }

  void WriteSettings(const QByteArray& ini) {
    QFile f(SettingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ini);
  }

  TraderSettings SavedSettings() const { return LoadTraderSettingsFile(SettingsPath()); }

  TradingPage& Trading() { return *form->tradingPage(); }
  AccountPanel& Account() { return Trading().account(); }
  MyPlatesCard& MyPlates() { return Trading().myPlates(); }
  SellForm& Sell() { return Trading().sellForm(); }

  // A trader verified in an earlier run, with `list` as the service's plate list;
  // the window is on the Trading tab with the list loaded.
  void StartVerified(const QByteArray& list = ThreePlates(), double timeoutScale = 1.0) {
    WriteSettings("[Trader]\nToken=tok-1\nName=Ann Lee\nEmail=ann@example.com\nPhone=07700 900123\n");
    fake.script(kManage, {200, list});
    Start(timeoutScale);
    ASSERT_TRUE(ListSettled());  // the load the window starts at creation
    ShowTrading();               // selecting the tab loads again
    ASSERT_TRUE(ListSettled());
  }

  void StartUnverified() {
    Start();
    ShowTrading();
  }

  void ShowTrading() { form->switchToTab(MainTab::Trading); }

  // Waits for the reply to the one plate list load in flight.
  bool ListSettled() {
    return WaitFor(
        [&] { return MyPlates().TradingMyPlatesStatus->text() != QStringLiteral("Loading your plates..."); });
  }

  bool OverlayHidden() {
    return WaitFor([&] { return !Overlay(*form).waitBox->isVisible(); });
  }

  static QStringList Texts(const std::vector<std::pair<QString, QString>>& fields) {
    QStringList out;
    for (const auto& [name, value] : fields) out << name + QLatin1Char('=') + value;
    return out;
  }
};
