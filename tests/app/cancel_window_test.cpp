// Getting out of a wait with the keyboard and the mouse: Esc or Cancel stops a
// search, a valuation and the trader's plates as they load, the window answers
// at once and nothing of the stopped reply shows; a write offers no way out.
// Closing the window with an exchange in flight stops it and returns.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include "tests/support/form_fixture.h"
#include "tests/support/silent_service.h"
#include "ui/exchange_runner.h"

namespace {

const QByteArray kResults =
    "<results><info/><info/>"
    R"(<p a="-1" s="1" n="1" l="2600" e="d" c="ROS 3" m="ROS 3" d="https://dvla.example/ros3"/>)"
    "</results>";

const QByteArray kOtherResults =
    "<results><info/><info/>"
    R"(<p a="-1" s="1" n="1" l="900" e="d" c="KIM 1" m="KIM 1" d="https://dvla.example/kim1"/>)"
    R"(<p a="-1" s="1" n="1" l="950" e="d" c="KIM 2" m="KIM 2" d="https://dvla.example/kim2"/>)"
    "</results>";

const QByteArray kValuation =
    "<valuation><headline>ROS 3 is a close reading of ROSE</headline><estimate_low>1,900</estimate_low>"
    "<estimate_mid>2,230</estimate_mid><estimate_high>2,700</estimate_high><plate>ROS 3</plate>"
    "<word>ROSE</word><format>Dateless</format></valuation>";

}  // namespace

class CancelWindowTest : public FormTest {
 protected:
  void SetUp() override { fake.script("age_data.php", {200, AgeList(10)}); }

  bool Waiting() { return Overlay(*form).isShown(); }
  // The service has the request and the overlay offers Cancel.
  bool HeldWithCancel(const char* script, size_t count = 1) {
    return WaitFor([&] { return fake.count(script) == count && Overlay(*form).isCancellable(); });
  }
};

TEST_F(CancelWindowTest, EscStopsASearchAndTheNextSearchShowsItsOwnRows) {
  // The first answer would come late; the second at once.
  fake.scriptSequence("rmsearch_beta.php", {{200, kResults, 1500}, {200, kOtherResults}});
  StartActive();
  TypeWord(QStringLiteral("ROSE"));
  QWidget* field = QApplication::focusWidget();
  ASSERT_EQ(field, Find("searchword"));
  Key(Qt::Key_Return);
  ASSERT_TRUE(HeldWithCancel("rmsearch_beta.php"));
  Key(Qt::Key_Escape);
  // Back on the form at once, the keyboard where it was.
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
  EXPECT_EQ(QApplication::focusWidget(), field);

  SearchByHand(QStringLiteral("KIM"));
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results && !Waiting(); }));
  // The stopped search's rows never show, not even after its answer was due.
  Pump(1800);
  auto* list = Find<PlateList>("ListBox1");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->rows()[0]->data().registration(), QStringLiteral("KIM 1"));
  // The new list has the keyboard on its first row.
  EXPECT_EQ(QApplication::focusWidget(), list);
  EXPECT_EQ(list->highlightedRow(), 0);
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(CancelWindowTest, CancelStopsAValuationAndLeavesTheTabAsItWas) {
  fake.scriptSequence("value_v2.php", {{200, kValuation, 1500}, {200, kValuation}});
  StartActive();
  ChooseTab(form.get(), MainTab::Valuation);
  TypeInto(Find<QLineEdit>("valuationPlateEdit"), QStringLiteral("ROS 3"));
  TypeInto(Find<QLineEdit>("valuationWordEdit"), QStringLiteral("ROSE"));
  const QString before = Find<QLabel>("valuationResultLabel")->text();
  Click(Find("valuationButtonCard"));
  ASSERT_TRUE(HeldWithCancel("value_v2.php"));
  Click(Find("WaitCancelCard"));
  EXPECT_FALSE(Waiting());
  Pump(1800);
  EXPECT_EQ(Find<QLabel>("valuationResultLabel")->text(), before);
  // The tab answers at once: the same valuation asked again comes through.
  Click(Find("valuationButtonCard"));
  ASSERT_TRUE(WaitFor([&] { return !Waiting() && fake.count("value_v2.php") == 2; }));
  EXPECT_EQ(Find<QLabel>("valuationResultLabel")->text(), QStringLiteral("ROS 3 is a close reading of ROSE"));
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(CancelWindowTest, AWriteShowsNoCancelAndEscDoesNotStopIt) {
  fake.script("trader_account.php", {200, "OK|Code sent", 600});
  StartActive();
  ChooseTab(form.get(), MainTab::Trading);
  TypeInto(Find<QLineEdit>("TradingNameEdit"), QStringLiteral("Ann"));
  TypeInto(Find<QLineEdit>("TradingEmailEdit"), QStringLiteral("ann@example.com"));
  Click(Find("TradingSendCodeCard"));
  ASSERT_TRUE(WaitFor([&] { return fake.count("trader_account.php") == 1; }));
  ASSERT_TRUE(Waiting());
  EXPECT_FALSE(Find("WaitCancelCard")->isVisible());
  Key(Qt::Key_Escape);
  EXPECT_TRUE(Waiting());
  ASSERT_TRUE(WaitFor([&] { return !Waiting(); }));
}

// Closing the window while the service holds a request: the transfer stops (the
// service sees the client hang up), the window's destructors run, and the
// thread that carried the request is gone with the window.
TEST_F(CancelWindowTest, ClosingTheWindowStopsWhatIsInFlight) {
  SilentService silent;
  form = std::make_unique<TForm1>(platform.make(silent.baseUrl()));
  form->show();
  // The start-up load's age list is held by the silent service.
  ASSERT_TRUE(WaitFor([&] { return silent.held().size() == 1; }));
  ASSERT_EQ(form->exchanges().inFlight(), 1);
  bool destroyed = false;
  QObject::connect(&form->searchPage(), &QObject::destroyed, [&destroyed] { destroyed = true; });
  form->close();
  form.reset();
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(WaitFor([&] { return silent.abandoned() == 1; }, 2000));
}
