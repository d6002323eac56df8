// A plate's details set its price against its valuation, asked for in the
// background; the shortlist keeps the figures and sorts by them.
#include <QLabel>

#include "details/fair_price_band.h"
#include "details/shortlist.h"
#include "tests/support/files.h"
#include "tests/support/form_fixture.h"
#include "ui/exchange_runner.h"

namespace {

const QByteArray kSearchReply =
    "<results><info/><info/>"
    R"(<p a="-1" s="1" n="1" l="2600" e="d" c="ROS 3" m="ROS 3" d="https://dvla.example/ros3"/>)"
    R"(<p a="-1" s="1" n="1" l="1800" e="t" c="R0 SE" m="R0 SE" d="https://trader.example/r0se"/>)"
    "</results>";

QByteArray Valuation(const char* low, const char* mid, const char* high) {
  return QByteArray("<valuation><headline>h</headline><estimate_low>") + low + "</estimate_low><estimate_mid>" + mid +
         "</estimate_mid><estimate_high>" + high + "</estimate_high><plate>x</plate><word>ROSE</word></valuation>";
}

}  // namespace

class FairPriceWindowTest : public FormTest {
 protected:
  void SetUp() override {
    fake.script("age_data.php", {200, AgeList(3)});
    fake.script("rmsearch_beta.php", {200, kSearchReply});
  }

  // ROSE searched; the details of the plate at `row` of the results, by the keyboard.
  void OpenDetailsOfRow(int row) {
    if (!form) StartActive();
    if (Search(*form).searchView() != SearchView::Results) {
      SearchByHand(QStringLiteral("ROSE"));
      ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results; }));
    }
    Key(Qt::Key_Home);
    for (int i = 0; i < row; ++i) Key(Qt::Key_Down);
    Key(Qt::Key_Return, Qt::AltModifier);
    ASSERT_EQ(Search(*form).searchView(), SearchView::Details);
  }
  QString Line() { return Find<QLabel>("PlateDetailsFairPrice")->text(); }
  FairPriceBand* Band() { return Find<FairPriceBand>("PlateDetailsFairPriceBand"); }
};

TEST_F(FairPriceWindowTest, TheDetailsSetThePriceAgainstItsValuation) {
  fake.script("value_v2.php", {200, Valuation("1,900", "2,230", "2,700")});
  OpenDetailsOfRow(0);
  ASSERT_TRUE(WaitFor([&] { return Band()->isVisible(); }));
  const QString sentence = QStringLiteral("£2,600 is 17% above the typical price for ROSE (£2,230; £1,900–£2,700)");
  EXPECT_EQ(Line(), sentence);
  EXPECT_EQ(Band()->accessibleDescription(), sentence);
  // Asked as the Valuation tab asks, in the background: no overlay, no history.
  const auto sent = fake.requests("value_v2.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields,
            (std::vector<std::pair<QString, QString>>{{QStringLiteral("plate"), QStringLiteral("ROS 3")},
                                                      {QStringLiteral("word"), QStringLiteral("ROSE")}}));
  EXPECT_FALSE(Overlay(*form).isShown());
  EXPECT_EQ(Search(*form).searchHistory().size(), 1);

  // A seller's plate is compared as listed.
  Key(Qt::Key_Escape);
  OpenDetailsOfRow(1);
  ASSERT_TRUE(WaitFor([&] { return fake.count("value_v2.php") == 2 && Band()->isVisible(); }));
  EXPECT_EQ(Line(), QStringLiteral("£1,800 as listed is below the low estimate for ROSE (£2,230; £1,900–£2,700)"));
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
}

// Closed before the valuation came: the request is stopped and nothing of it
// is applied; a failure or a reply without figures is one quiet line.
TEST_F(FairPriceWindowTest, ClosingFirstStopsTheValuationAndAFailureIsOneQuietLine) {
  fake.scriptSequence(
      "value_v2.php",
      {{200, Valuation("1,900", "2,230", "2,700"), 3000}, {500, "broken"}, {200, Valuation("0", "0", "0")}});
  OpenDetailsOfRow(0);
  ASSERT_TRUE(WaitFor([&] { return fake.count("value_v2.php") == 1; }));
  Key(Qt::Key_Escape);
  EXPECT_EQ(form->exchanges().inFlight(), 0);
  // The thread that carried it is free long before the service would have answered.
  EXPECT_TRUE(WaitFor([&] { return form->exchanges().busyThreads() == 0; }, 2000));
  EXPECT_FALSE(Band()->isVisible());

  for (int attempt = 2; attempt <= 3; ++attempt) {
    OpenDetailsOfRow(0);
    ASSERT_TRUE(WaitFor([&] { return Line() == NoValuationLine(); })) << attempt;
    EXPECT_FALSE(Band()->isVisible());
    Key(Qt::Key_Escape);
  }
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
}

// A kept plate keeps the figures it was valued at; the shortlist sorts by them
// (the order chosen with the keyboard, and remembered), and its file from
// before there were figures still reads.
TEST_F(FairPriceWindowTest, TheShortlistKeepsTheFiguresAndSortsByThem) {
  const QString path = QDir(platform.docs.path()).filePath(QStringLiteral("tarnwick_shortlist.ini"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(
        "[Shortlist]\nCount=1\nRegistration0=ROS 9\nWord0=ROSE\nPrice0=£100.00\nSource0=DVLA\nSaved0=2025-12-01\n");
  }
  fake.script("value_v2.php", {200, Valuation("1,900", "2,230", "2,700")});
  OpenDetailsOfRow(1);  // R0 SE, £1,800: 19% below the typical price
  ASSERT_TRUE(WaitFor([&] { return Band()->isVisible(); }));
  Key(Qt::Key_D, Qt::ControlModifier);
  Key(Qt::Key_Escape);
  OpenDetailsOfRow(0);  // ROS 3, £2,600: 17% above
  ASSERT_TRUE(WaitFor([&] { return Band()->isVisible() && fake.count("value_v2.php") == 2; }));
  Key(Qt::Key_D, Qt::ControlModifier);
  const std::vector<ShortlistEntry> kept = LoadShortlistFile(path);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].valuation, (ValuationFigures{1900, 2230, 2700}));
  EXPECT_EQ(kept[2].registration, QStringLiteral("ROS 9"));
  EXPECT_EQ(kept[2].valuation, std::nullopt);

  Key(Qt::Key_B, Qt::ControlModifier);
  auto* list = Find<PlateList>("ShortlistList");
  const auto order = [&] {
    QStringList out;
    for (ResultRow* row : list->rows()) out << row->data().registration();
    return out.join(QLatin1Char(' '));
  };
  EXPECT_EQ(order(), QStringLiteral("ROS 3 R0 SE ROS 9"));
  // To the order buttons with Tab, "Vs typical" with Space.
  QWidget* vsTypical = Find("ShortlistSortVsTypicalCard");
  for (int i = 0; i < 10 && QApplication::focusWidget() != vsTypical; ++i) Key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), vsTypical);
  Key(Qt::Key_Space);
  EXPECT_EQ(order(), QStringLiteral("R0 SE ROS 3 ROS 9"));
  EXPECT_EQ(list->rows()[0]->data().countText, QStringLiteral("Typical -19%"));
  EXPECT_EQ(LoadShortlistOrder(path), ShortlistOrder::VsTypical);
  // Remembered in the next window.
  form.reset();
  StartActive();
  Key(Qt::Key_B, Qt::ControlModifier);
  list = Find<PlateList>("ShortlistList");
  EXPECT_EQ(order(), QStringLiteral("R0 SE ROS 3 ROS 9"));
}
