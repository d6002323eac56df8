#pragma once

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "tests/support/form_fixture.h"
#include "trading/trader_settings.h"
#include "trading/trading_page.h"
#include "trading/trading_widgets.h"
#include "ui/elided_label.h"

// The window against a fake service, for the Trading tab: the settings file in
// the test's documents folder, the trader scripts answered by the fake. The
// tab's controls are found by their names and worked with the mouse and the
// keyboard.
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

  // The page's own read-only view: the account and the sections.
  const TradingPage& Trading() {
    const TradingPage* page = form->tradingPage();
    if (!page) ADD_FAILURE() << "the Trading page has not been built";
    return *page;
  }

  // The one control of the Trading tab named `name`.
  template <typename T = QWidget>
  T* On(const char* name) {
    return Control<T>(form->tradingPage(), name);
  }
  QLineEdit* Field(const char* name) { return On<QLineEdit>(name); }
  QString TextOf(const char* label) {
    const QLabel* l = On<QLabel>(label);
    return l ? l->text() : QStringLiteral("<no label %1>").arg(QLatin1String(label));
  }
  QString FieldText(const char* name) {
    const QLineEdit* f = Field(name);
    return f ? f->text() : QStringLiteral("<no field %1>").arg(QLatin1String(name));
  }
  QString CaptionOf(const char* button) {
    const QLabel* caption = CardCaption(On<RoundedCard>(button));
    return caption ? caption->text() : QStringLiteral("<no caption on %1>").arg(QLatin1String(button));
  }
  bool Shown(const char* name) {
    const QWidget* w = On(name);
    return w && w->isVisible();
  }
  bool Enabled(const char* name) {
    const QWidget* w = On(name);
    return w && w->isEnabled();
  }
  QString PlatesStatus() { return TextOf("TradingMyPlatesStatus"); }

  // A click on the control named `name` (a card button, a title, a field).
  void Press(const char* name) { ClickOn(On(name)); }
  // Clicks into the field, selects all it holds and types `text` over it.
  void Type(const char* field, const QString& text) { TypeInto(Field(field), text); }
  // Clicks into the field, selects all it holds and pastes `text` over it: the
  // way a tab or a line break gets into a field.
  void Paste(const char* field, const QString& text) {
    QLineEdit* f = Field(field);
    ASSERT_NE(f, nullptr);
    QGuiApplication::clipboard()->setText(text);
    ClickOn(f);
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
  }

  // The plate rows on the "My plates" card, top to bottom.
  QList<TraderPlateRow*> Rows() {
    QList<TraderPlateRow*> rows = ControlsNamed<TraderPlateRow>(On("TradingMyPlatesCard"), QStringLiteral("TraderPlateRow"));
    std::sort(rows.begin(), rows.end(), [](const TraderPlateRow* a, const TraderPlateRow* b) { return a->y() < b->y(); });
    return rows;
  }
  // A click on "Edit" or "Delete" of the row at `index`.
  void ClickRow(int index, const char* button) {
    const QList<TraderPlateRow*> rows = Rows();
    ASSERT_LT(index, rows.size()) << "no plate row " << index;
    ClickOn(Control<RoundedCard>(rows[index], button));
  }
  void EditRow(int index) { ClickRow(index, "TraderPlateEdit"); }
  void DeleteRow(int index) { ClickRow(index, "TraderPlateDelete"); }

  // A trader verified in an earlier run, with `list` as the service's plate list;
  // the window is on the Trading tab with the list loaded.
  void StartVerified(const QByteArray& list = ThreePlates(), double timeoutScale = 1.0) {
    WriteSettings("[Trader]\nToken=tok-1\nName=Ann Lee\nEmail=ann@example.com\nPhone=07700 900123\n");
    fake.script(kManage, {200, list});
    Start(timeoutScale);
    ASSERT_TRUE(ListSettled());  // the load the window starts at creation
    ShowTrading();               // choosing the tab loads again
    ASSERT_TRUE(ListSettled());
  }

  void StartUnverified() {
    Start();
    ShowTrading();
  }

  void ShowTrading() { ChooseTab(form.get(), MainTab::Trading); }

  // The user leaves the Trading tab for Search and comes back, which loads the
  // plates again for a verified trader.
  void ReturnToTrading() {
    ChooseTab(form.get(), MainTab::Search);
    ChooseTab(form.get(), MainTab::Trading);
  }

  // Waits for the reply to the one plate list load in flight.
  bool ListSettled() {
    return WaitFor([&] { return PlatesStatus() != QStringLiteral("Loading your plates..."); });
  }

  bool OverlayHidden() {
    return WaitFor([&] { return !Overlay(*form).isShown(); });
  }

  static QStringList Texts(const std::vector<std::pair<QString, QString>>& fields) {
    QStringList out;
    for (const auto& [name, value] : fields) out << name + QLatin1Char('=') + value;
    return out;
  }
};
