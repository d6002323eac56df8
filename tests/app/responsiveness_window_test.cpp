// The window keeps answering while the service takes its time: for every kind of
// exchange, with the service holding its answer back for 2 s, a 16 ms timer on
// the UI thread goes on firing. The test fails on a UI thread held for the
// service's delay (a gap near 2 s); how short the gaps are is measured in
// bench/, not asserted here.
#include <QElapsedTimer>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "ranges/range_view.h"
#include "tests/trading/trading_fixture.h"

namespace {

constexpr int kServiceDelayMs = 2000;
// Far below the delay, far above any frame: only a UI thread that waited for
// the service can miss it.
constexpr qint64 kFrozenMs = 1000;

const QByteArray kSearchReply =
    "<results><a/><b/>"
    R"(<p a="1" s="1" n="40" l="250" h="999" e="d" c="R0SE __" m="R0SE __" d=""/>)"
    R"(<p a="1" s="1" n="1" l="500" e="t" c="ROSE 1" m="ROSE 1" d="https://trader.example/1"/>)"
    "</results>";
const QByteArray kCategories = R"(<cats><node label="Animals" icon="iAnimals"><node label="Pets"/></node></cats>)";
const QByteArray kValued = "<valuation><headline>KIM 1</headline><estimate_low>1</estimate_low></valuation>";
const QByteArray kRangePage = "<range><x/><y/><p m=\"R0SE 01\" h=\"251\" e=\"d\" d=\"\"/></range>";

// The gaps between the ticks of a 16 ms timer on the UI thread.
class GapMeter {
 public:
  GapMeter() {
    timer_.setInterval(16);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { gaps_.push_back(clock_.restart()); });
    clock_.start();
    timer_.start();
  }
  // The longest gap while the window waited: the last one, which holds the
  // reply being shown, is the window's own work, not waiting.
  qint64 longestWhileWaiting() const {
    qint64 longest = 0;
    for (size_t i = 0; i + 1 < gaps_.size(); ++i) longest = std::max(longest, gaps_[i]);
    return longest;
  }
  size_t ticks() const { return gaps_.size(); }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  std::vector<qint64> gaps_;
};

}  // namespace

class ResponsivenessTest : public TradingWindowTest {
 public:
  // One kind of exchange each: sets the window up, triggers the exchange as a
  // user does, and gives the longest gap until its answer is shown.
  qint64 StartUpProbe() { return StartUpWith(""); }
  qint64 StartUpAgeList() { return StartUpWith("age_data.php"); }
  qint64 StartUpTree() { return StartUpWith("getcats.php"); }

  qint64 ProbeOfASilentService() {
    Start();
    fake.script("", {200, "", 10000});  // never answers within the probe's 3.5 s
    return LongestGapWhile([&] { SearchRose(); }, [&] { return !platform.messages.isEmpty(); });
  }

  qint64 CategoryList() {
    Slow("getcatlist.php", "<list><w label=\"CAT\"/></list>");
    Start();
    ChooseTab(form.get(), MainTab::Dictionary);
    auto* tree = Find<QTreeWidget>("dictTreeView");
    EXPECT_NE(tree, nullptr);
    if (!tree) return kFrozenMs;
    QTreeWidgetItem* animals = tree->findItems(QStringLiteral("Animals"), Qt::MatchExactly).value(0);
    EXPECT_NE(animals, nullptr);
    if (!animals) return kFrozenMs;
    auto* words = Find<::PlateList>("catListBox");
    EXPECT_NE(words, nullptr);
    if (!words) return kFrozenMs;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(animals).center());
    return LongestGapWhile(
        [&] {
          QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(animals->child(0)).center());
        },
        [&] { return words->count() == 1 && !Overlay(*form).isShown(); });
  }

  qint64 SearchRequest() {
    Slow("rmsearch_beta.php", kSearchReply);
    Start();
    return LongestGapWhile([&] { SearchRose(); }, [&] { return SearchShown(); });
  }

  qint64 RangePage() {
    Start();
    SearchRose();
    EXPECT_TRUE(WaitFor([&] { return SearchShown(); }));
    // One page of one plate, held back; then the end of the range.
    fake.scriptSequence("getrange.php", {{200, kRangePage, kServiceDelayMs}, {200, "<range/>"}});
    auto* results = Find<::PlateList>("ListBox1");
    auto* plates = Find<::PlateList>("rangeList");
    EXPECT_TRUE(results && plates && !results->rows().isEmpty());
    if (!results || !plates || results->rows().isEmpty()) return kFrozenMs;
    ResultRow* group = results->rows()[0];
    return LongestGapWhile(
        [&] { QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(60, 20)); },
        [&] { return plates->count() == 1 && !Search(*form).range().rangeLoading() && !Overlay(*form).isShown(); });
  }

  qint64 Valuation() {
    Slow("value_v2.php", kValued);
    Start();
    ChooseTab(form.get(), MainTab::Valuation);
    TypeInto(Find("valuationPlateEdit"), QStringLiteral("kim 1"));
    TypeInto(Find("valuationWordEdit"), QStringLiteral("kim"));
    return LongestGapWhile([&] { Click(Find("valuationButtonCard")); },
                           [&] { return fake.count("value_v2.php") == 1 && !Overlay(*form).isShown(); });
  }

  qint64 CodeRequest() {
    Slow(kAccount, "OK|sent");
    StartUnverified();
    Type("TradingNameEdit", QStringLiteral("Ann"));
    Type("TradingEmailEdit", QStringLiteral("ann@example.com"));
    return LongestGapWhile([&] { Press("TradingSendCodeCard"); },
                           [&] { return fake.count(kAccount) == 1 && !Overlay(*form).isShown(); });
  }

  qint64 Verification() {
    Slow(kAccount, "OK|tok-5");
    fake.script(kManage, {200, "<plates/>"});
    StartUnverified();
    Type("TradingCodeEdit", QStringLiteral("123456"));
    return LongestGapWhile([&] { Press("TradingVerifyCard"); },
                           [&] { return Trading().traderVerified() && !Overlay(*form).isShown(); });
  }

  qint64 PlateList() {
    StartVerified();
    Slow(kManage, ThreePlates());
    ChooseTab(form.get(), MainTab::Search);
    const size_t before = fake.count(kManage);
    return LongestGapWhile(
        [&] { ChooseTab(form.get(), MainTab::Trading); },
        [&] { return fake.count(kManage) == before + 1 && PlatesStatus() == QStringLiteral("2 plate(s)"); });
  }

  qint64 Submission() {
    StartVerified();
    Slow(kSubmit, "OK|Listed");
    Press("TradingTitle");
    Type("TradingPlateEdit", QStringLiteral("kim 1"));
    Type("TradingPriceEdit", QStringLiteral("100"));
    return LongestGapWhile([&] { Press("TradingSubmitCard"); },
                           [&] { return TextOf("TradingStatusLabel") == QStringLiteral("Listed"); });
  }

  qint64 Update() {
    StartVerified();
    Slow(kManage, "OK|Saved");
    EditRow(0);
    return LongestGapWhile([&] { Press("TradingSubmitCard"); },
                           [&] { return TextOf("TradingStatusLabel") == QStringLiteral("Saved"); });
  }

  qint64 Delete() {
    StartVerified();
    Slow(kManage, "OK|Deleted");
    DeleteRow(0);
    EXPECT_EQ(platform.pendingAnswers.size(), 1u);
    if (platform.pendingAnswers.empty()) return kFrozenMs;
    // The user says yes to the confirmation.
    return LongestGapWhile([&] { platform.pendingAnswers.at(0)(true); },
                           [&] { return TextOf("TradingStatusLabel") == QStringLiteral("Deleted"); });
  }

 protected:
  void SetUp() override {
    TradingWindowTest::SetUp();
    fake.script("getcats.php", {200, kCategories});
    fake.script("rmsearch_beta.php", {200, kSearchReply});
    fake.script("getrange.php", {200, kRangePage});
    fake.script("value_v2.php", {200, kValued});
  }

  void Slow(const std::string& script, QByteArray body) {
    fake.script(script, {200, std::move(body), kServiceDelayMs, "text/plain"});
  }

  void SearchRose() { SearchByHand(QStringLiteral("rose")); }
  bool SearchShown() { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).isShown(); }

  qint64 StartUpWith(const std::string& script) {
    if (!script.empty()) Slow(script, script == "age_data.php" ? AgeList(3) : kCategories);
    if (script.empty()) fake.script("", {200, "", kServiceDelayMs});
    form = std::make_unique<TForm1>(platform.make(fake.baseUrl()));
    return LongestGapWhile([&] { form->show(); }, [&] { return form->started() && !form->startupLoading(); });
  }

  // Runs `act` as a user would, then the event loop until `done`, and gives
  // the longest gap between timer ticks while the window waited.
  qint64 LongestGapWhile(const std::function<void()>& act, const std::function<bool()>& done) {
    act();
    GapMeter meter;
    EXPECT_TRUE(WaitFor(done, 20000));
    // A window that waited for the service would have ticked once or not at all.
    EXPECT_GT(meter.ticks(), 10u);
    return meter.longestWhileWaiting();
  }
};

struct ExchangeKind {
  const char* name;
  qint64 (ResponsivenessTest::*run)();
};

void PrintTo(const ExchangeKind& kind, std::ostream* os) {
  *os << kind.name;
}

class ResponsivenessEveryExchange : public ResponsivenessTest, public ::testing::WithParamInterface<ExchangeKind> {};

TEST_P(ResponsivenessEveryExchange, TheWindowKeepsAnsweringWhileTheServiceTakesTwoSeconds) {
  const qint64 gap = (this->*GetParam().run)();
  RecordProperty("longest_gap_ms", static_cast<int>(gap));
  EXPECT_LT(gap, kFrozenMs) << GetParam().name;
  if (GetParam().run != &ResponsivenessTest::ProbeOfASilentService) {
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ResponsivenessEveryExchange,
    ::testing::Values(ExchangeKind{"StartUpProbe", &ResponsivenessTest::StartUpProbe},
                      ExchangeKind{"AgeList", &ResponsivenessTest::StartUpAgeList},
                      ExchangeKind{"CategoryTree", &ResponsivenessTest::StartUpTree},
                      ExchangeKind{"ProbeOfASilentService", &ResponsivenessTest::ProbeOfASilentService},
                      ExchangeKind{"CategoryList", &ResponsivenessTest::CategoryList},
                      ExchangeKind{"Search", &ResponsivenessTest::SearchRequest},
                      ExchangeKind{"RangePage", &ResponsivenessTest::RangePage},
                      ExchangeKind{"Valuation", &ResponsivenessTest::Valuation},
                      ExchangeKind{"CodeRequest", &ResponsivenessTest::CodeRequest},
                      ExchangeKind{"Verification", &ResponsivenessTest::Verification},
                      ExchangeKind{"PlateList", &ResponsivenessTest::PlateList},
                      ExchangeKind{"Submission", &ResponsivenessTest::Submission},
                      ExchangeKind{"Update", &ResponsivenessTest::Update},
                      ExchangeKind{"Delete", &ResponsivenessTest::Delete}),
    [](const ::testing::TestParamInfo<ExchangeKind>& info) { return std::string(info.param.name); });
