#include <QApplication>
#include <QFontMetrics>
#include <QGestureEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "service/connectivity.h"
#include "tests/support/form_fixture.h"
#include "tests/valuation/valuation_controls.h"
#include "ui/style.h"
#include "valuation/valuation_page.h"
#include "valuation/valuation_request.h"

namespace {

const QByteArray kValued =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<valuation>\n"
    "  <headline>KIM 1 is an exact spelling of KIM</headline>\n"
    "  <estimate_low>1,200</estimate_low>\n  <estimate_mid>1,650</estimate_mid>\n"
    "  <estimate_high>2,100</estimate_high>\n  <plate>KIM 1</plate>\n  <word>KIM</word>\n"
    "  <format>Dateless</format>\n  <comparable_count>24</comparable_count>\n"
    "  <basis>Exact reading; 24 comparable plates.</basis>\n"
    "  <disclaimer>Estimate only.</disclaimer>\n</valuation>\n";

const QString kValidation = QStringLiteral("Enter a registration and the word or name it represents.");

// What the tab shows of a valuation.
struct TabTexts {
  QString result, low, mid, high, details, market, score;
  bool operator==(const TabTexts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TabTexts& t) {
  return os << t.result.toStdString() << " | " << t.low.toStdString() << " | " << t.details.toStdString();
}

}  // namespace

class ValuationWindowTest : public FormTest {
 protected:
  void SetUp() override { fake.script("age_data.php", {200, AgeList(10)}); }

  const ValuationPage& Page() { return *form->valuationPage(); }
  QLineEdit* PlateEntry() { return Find<QLineEdit>("valuationPlateEdit"); }
  QLineEdit* WordEntry() { return Find<QLineEdit>("valuationWordEdit"); }
  QWidget* ValueButton() { return Find("valuationButtonCard"); }
  QLabel* Label(const char* name) { return Find<QLabel>(name); }
  QPlainTextEdit* Memo(const char* name) { return Find<QPlainTextEdit>(name); }
  QLabel* Caption() { return Find<QLabel>("Label3"); }

  void OpenTab() {
    ChooseTab(form.get(), MainTab::Valuation);
    Pump();
    ASSERT_EQ(CurrentTab(form.get()), static_cast<int>(MainTab::Valuation));
    ASSERT_NE(form->valuationPage(), nullptr);
  }

  // The registration and the word typed into their entries.
  void Enter(const QString& plate, const QString& word) {
    TypeInto(PlateEntry(), plate);
    TypeInto(WordEntry(), word);
  }

  // Clicks "Get valuation" and lets the reply or failure step run.
  void Value() {
    Click(ValueButton());
    ASSERT_TRUE(WaitFor([&] { return !Overlay(*form).isShown(); }));
  }

  TabTexts Texts() {
    return {Label("valuationResultLabel")->text(), Label("valuationLowLbl")->text(),
            Label("valuationMidLbl")->text(),      Label("valuationHighLbl")->text(),
            Memo("valuationDetailsMemo")->toPlainText(), Memo("valuationMarketMemo")->toPlainText(),
            Memo("valuationScoreMemo")->toPlainText()};
  }

  QStringList Lines(const char* memo) {
    QStringList lines;
    for (QTextBlock b = Memo(memo)->document()->begin(); b.isValid(); b = b.next()) lines.append(b.text());
    return lines;
  }
};

TEST_F(ValuationWindowTest, SendsTrimmedCapitalsAndShowsTheValuation) {
  fake.script("value_v2.php", {200, kValued, 300});
  Start();
  OpenTab();
  // The blanks are typed; the tab is pasted, as typing cannot enter one.
  TypeInto(PlateEntry(), QStringLiteral("  kim 1 "));
  PasteInto(WordEntry(), QStringLiteral(" kim\t"));
  Click(ValueButton());
  // The window keeps running behind the overlay while the service answers.
  EXPECT_TRUE(Overlay(*form).isShown());
  EXPECT_TRUE(Find("waitBox")->isVisible());
  EXPECT_TRUE(Overlay(*form).isSpinning());
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Valuing registration..."));
  EXPECT_EQ(Caption()->text(), QStringLiteral("Valuing registration..."));
  EXPECT_LE(QFontMetrics(Caption()->font()).horizontalAdvance(Caption()->text()), Caption()->width());
  ASSERT_TRUE(WaitFor([&] { return !Overlay(*form).isShown(); }));
  EXPECT_FALSE(Find("waitBox")->isVisible());
  EXPECT_FALSE(Overlay(*form).isSpinning());
  EXPECT_EQ(Caption()->text(), QStringLiteral("Loading..."));

  const auto sent = fake.requests("value_v2.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  const std::vector<std::pair<QString, QString>> fields = {{QStringLiteral("plate"), QStringLiteral("KIM 1")},
                                                           {QStringLiteral("word"), QStringLiteral("KIM")}};
  EXPECT_EQ(sent[0].fields, fields);
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();

  EXPECT_EQ(Label("valuationResultLabel")->text(), QStringLiteral("KIM 1 is an exact spelling of KIM"));
  EXPECT_EQ(Label("valuationLowLbl")->text(), QStringLiteral("Low\r\n£1,200"));
  EXPECT_EQ(Label("valuationMidLbl")->text(), QStringLiteral("Mid\r\n£1,650"));
  EXPECT_EQ(Label("valuationHighLbl")->text(), QStringLiteral("High\r\n£2,100"));
  EXPECT_EQ(Lines("valuationDetailsMemo"),
            (QStringList{
                QStringLiteral("Plate: KIM 1"), QStringLiteral("Represents: KIM"), QStringLiteral("Format: Dateless"),
                QStringLiteral("Midpoint: £1,650"), QStringLiteral("Comparable prices used: 24"), QString(),
                QStringLiteral("Exact reading; 24 comparable plates."), QString(), QStringLiteral("Estimate only.")}));
  EXPECT_EQ(Lines("valuationMarketMemo"),
            (QStringList{QStringLiteral("Comparables: 24"), QStringLiteral("Low: £1,200"),
                         QStringLiteral("Mid: £1,650"), QStringLiteral("High: £2,100")}));
  EXPECT_EQ(Lines("valuationScoreMemo"), (QStringList{QStringLiteral("Format: Dateless"), QString(),
                                                           QStringLiteral("Exact reading; 24 comparable plates.")}));
}

TEST_F(ValuationWindowTest, EmptyEntriesAreRefusedAndNothingIsSent) {
  fake.script("value_v2.php", {200, kValued});
  Start();
  OpenTab();
  const size_t before = fake.requests().size();
  const TabTexts empty = Texts();
  const struct {
    QString plate, word;
    bool pasted;  // a tab cannot be typed into an entry
  } cases[] = {
      {QString(), QString(), false},
      {QStringLiteral("KIM 1"), QString(), false},
      {QStringLiteral("KIM 1"), QStringLiteral(" \t "), true},
      {QString(), QStringLiteral("KIM"), false},
      {QStringLiteral("   "), QStringLiteral("KIM"), false},
      {QStringLiteral("\t\t"), QStringLiteral("KIM"), true},
  };
  for (const auto& c : cases) {
    platform.messages.clear();
    if (c.pasted) {
      PasteInto(PlateEntry(), c.plate);
      PasteInto(WordEntry(), c.word);
    } else {
      Enter(c.plate, c.word);
    }
    ASSERT_EQ(PlateEntry()->text(), c.plate.toUpper());
    ASSERT_EQ(WordEntry()->text(), c.word.toUpper());
    Value();
    EXPECT_EQ(platform.messages, QStringList{kValidation}) << c.plate.toStdString() << "/" << c.word.toStdString();
  }
  // Not even the connectivity probe went out.
  EXPECT_EQ(fake.requests().size(), before);
  EXPECT_EQ(Texts(), empty);
  EXPECT_EQ(Label("valuationResultLabel")->text(), QStringLiteral("Enter a plate to get a valuation"));
}

TEST_F(ValuationWindowTest, AServiceErrorIsShownAloneAndChangesNothing) {
  fake.scriptSequence("value_v2.php", {{200, kValued},
                                       {200,
                                        "<valuation><error>  KIM 1 is not a valid registration.\n</error>"
                                        "<headline>Ignored</headline><estimate_low>1</estimate_low></valuation>"}});
  Start();
  OpenTab();
  Enter(QStringLiteral("KIM 1"), QStringLiteral("KIM"));
  Value();
  ASSERT_TRUE(platform.messages.isEmpty());
  const TabTexts valued = Texts();

  Value();
  EXPECT_EQ(fake.count("value_v2.php"), 2u);
  EXPECT_EQ(platform.messages, QStringList{QStringLiteral("KIM 1 is not a valid registration.")});
  EXPECT_EQ(Texts(), valued);
  EXPECT_EQ(Caption()->text(), QStringLiteral("Loading..."));
}

TEST_F(ValuationWindowTest, AbsentElementsShowDashesAndBareWords) {
  fake.scriptSequence("value_v2.php", {{200, kValued},
                                       {200,
                                        "<v><estimate_low>900</estimate_low><estimate_mid>1,000</estimate_mid>"
                                        "<plate>KIM 1</plate><basis>B</basis></v>"}});
  Start();
  OpenTab();
  Enter(QStringLiteral("KIM 1"), QStringLiteral("KIM"));
  Value();
  Value();
  ASSERT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
  // No headline: the result label is emptied, not left as it was.
  EXPECT_EQ(Label("valuationResultLabel")->text(), QString());
  EXPECT_EQ(Label("valuationLowLbl")->text(), QStringLiteral("Low\r\n£900"));
  EXPECT_EQ(Label("valuationHighLbl")->text(), QStringLiteral("High\r\n-"));
  EXPECT_EQ(Lines("valuationDetailsMemo"),
            (QStringList{QStringLiteral("Plate: KIM 1"), QStringLiteral("Represents: "), QStringLiteral("Format: "),
                         QStringLiteral("Midpoint: £1,000"), QStringLiteral("Comparable prices used: "), QString(),
                         QStringLiteral("B"), QString(), QString()}));
  EXPECT_EQ(Lines("valuationMarketMemo"),
            (QStringList{QStringLiteral("Comparables: "), QStringLiteral("Low: £900"), QStringLiteral("Mid: £1,000"),
                         QStringLiteral("High: £")}));
  EXPECT_EQ(Lines("valuationScoreMemo"),
            (QStringList{QStringLiteral("Format: "), QString(), QStringLiteral("B")}));
}

TEST_F(ValuationWindowTest, FailedRequestsAreReportedAndChangeNothing) {
  const struct {
    FakeService::Reply reply;
    QString message;
  } cases[] = {
      {{500, "<valuation><headline>Not read</headline></valuation>"},
       QStringLiteral("Unable to get valuation:\r\nServer returned HTTP 500")},
      {{404, ""}, QStringLiteral("Unable to get valuation:\r\nServer returned HTTP 404")},
      {{200, "<html><body>Bad gateway</html>"}, QStringLiteral("Unable to get valuation:\r\nStart-end tags mismatch")},
      {{200, ""}, QStringLiteral("Unable to get valuation:\r\nThe valuation server returned no XML document.")},
      // 30 s of response time-out become 1.5 s here.
      {{200, kValued, 6000}, QStringLiteral("Unable to get valuation:\r\nOperation timed out")},
  };
  Start(0.05);
  OpenTab();
  fake.script("value_v2.php", {200, kValued});
  Enter(QStringLiteral("KIM 1"), QStringLiteral("KIM"));
  Value();
  ASSERT_TRUE(platform.messages.isEmpty());
  const TabTexts valued = Texts();
  for (const auto& c : cases) {
    fake.script("value_v2.php", c.reply);
    platform.messages.clear();
    Value();
    ASSERT_EQ(platform.messages.size(), 1) << c.message.toStdString();
    EXPECT_TRUE(platform.messages[0].startsWith(c.message)) << platform.messages[0].toStdString();
    EXPECT_EQ(Texts(), valued) << c.message.toStdString();
    EXPECT_FALSE(Overlay(*form).isSpinning());
    EXPECT_EQ(Caption()->text(), QStringLiteral("Loading..."));
  }
}

TEST_F(ValuationWindowTest, AValuationAskedForOfflineChangesNothing) {
  Start(0.05);
  OpenTab();
  fake.script("value_v2.php", {200, kValued});
  Enter(QStringLiteral("KIM 1"), QStringLiteral("KIM"));
  Value();
  const TabTexts valued = Texts();
  // The service stops answering: the probe's 3.5 s become 175 ms here.
  fake.script("", {200, "", 3000});
  platform.messages.clear();
  Click(ValueButton());
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages, QStringList{NoConnectionMessage()});
  EXPECT_FALSE(Overlay(*form).isShown());
  EXPECT_EQ(fake.count("value_v2.php"), 1u);
  EXPECT_EQ(Texts(), valued);
}

TEST(ValuationTransport, NoConnectionIsATransportFailure) {
  const RefusedPort refused;
  try {
    PerformExchange(refused.url(),
                    ValuationExchange({QStringLiteral("KIM 1"), QStringLiteral("KIM")}), {1000, 1000});
    FAIL();
  } catch (const ServiceError& e) {
    EXPECT_EQ(e.kind(), FailureKind::Transport);
    EXPECT_FALSE(e.message().isEmpty());
  }
}

TEST_F(ValuationWindowTest, SuggestSearchesForTheWordWithTheOtherSettingsUnchanged) {
  fake.script("rmsearch_beta.php", {200, "<?xml version=\"1.0\"?><results><info/><info/></results>"});
  Start();
  // Go Wild, £5000 and the fourth age row, chosen on the Search tab.
  Click(Find("AccuracyWildCard"));
  Click(Find("Budget5000Card"));
  auto* ages = Find<QListWidget>("ageList");
  ASSERT_NE(ages, nullptr);
  ages->setFocus(Qt::TabFocusReason);
  QTest::keyClick(ages, Qt::Key_Home);
  for (int i = 0; i < 3; ++i) QTest::keyClick(ages, Qt::Key_Down);
  ASSERT_EQ(ages->currentRow(), 3);
  OpenTab();

  platform.messages.clear();
  PasteInto(WordEntry(), QStringLiteral(" \t "));
  Click(Find("SuggestCard"));
  EXPECT_EQ(platform.messages, QStringList{QStringLiteral("Enter a word or name first.")});
  EXPECT_EQ(CurrentTab(form.get()), static_cast<int>(MainTab::Valuation));

  platform.messages.clear();
  TypeInto(WordEntry(), QStringLiteral("  rose "));
  Click(Find("SuggestCard"));
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 1 && !Overlay(*form).isShown(); }));
  EXPECT_EQ(CurrentTab(form.get()), static_cast<int>(MainTab::Search));
  EXPECT_EQ(Find<QLineEdit>("searchword")->text(), QStringLiteral("ROSE"));
  const std::vector<std::pair<QString, QString>> expected = {
      {QStringLiteral("word"), QStringLiteral("ROSE")},   {QStringLiteral("premium"), QStringLiteral("0")},
      {QStringLiteral("accuracy"), QStringLiteral("20")}, {QStringLiteral("maxprice"), QStringLiteral("5000")},
      {QStringLiteral("maxage"), QStringLiteral("2")},    {QStringLiteral("limit"), QStringLiteral("100")}};
  EXPECT_EQ(fake.requests("rmsearch_beta.php")[0].fields, expected);
  EXPECT_EQ(fake.count("value_v2.php"), 0u);
}

TEST_F(ValuationWindowTest, TypingTurnsCapitalWithoutMovingTheCaret) {
  Start();
  OpenTab();
  for (QLineEdit* edit : {PlateEntry(), WordEntry()}) {
    ASSERT_NE(edit, nullptr);
    ClickOn(edit);
    QTest::keyClicks(edit, QStringLiteral("kim 1"));
    EXPECT_EQ(edit->text(), QStringLiteral("KIM 1"));
    EXPECT_EQ(edit->cursorPosition(), 5);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("KXIM 1"));
    EXPECT_EQ(edit->cursorPosition(), 2);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, QStringLiteral("A"));
    EXPECT_EQ(edit->text(), QStringLiteral("AKXIM 1"));
    EXPECT_EQ(edit->cursorPosition(), 1);
  }
}

TEST_F(ValuationWindowTest, WheelAndDragMoveTheContentWithinItsLimits) {
  Start();
  OpenTab();
  const ValuationPage& p = Page();
  QWidget* content = Find("ValuationContent");
  ASSERT_NE(content, nullptr);
  auto top = [&] { return content->y(); };
  EXPECT_EQ(p.valuationScrollY(), 0.0f);

  // The wheel, over a caption or over an empty memo, moves the content; far
  // past either end it stops there.
  TurnWheel(Label("EstimateHint"), -120 * 100);
  EXPECT_EQ(p.valuationScrollY(), -250.0f);
  EXPECT_EQ(top(), -250);
  TurnWheel(Memo("valuationDetailsMemo")->viewport(), 120);
  EXPECT_GT(p.valuationScrollY(), -250.0f);
  EXPECT_LT(p.valuationScrollY(), 0.0f);
  TurnWheel(Label("ValuationTitle"), 120 * 100);
  EXPECT_EQ(p.valuationScrollY(), 0.0f);
  EXPECT_EQ(top(), 0);

  // A drag from a caption: the content follows the pointer, within the limits.
  // The points are on the screen; the caption moves away under the pointer.
  QWidget* label = Label("EstimateHint");
  const QPoint g = label->mapToGlobal(QPoint(20, 5));
  PressAt(label, g);
  MoveTo(label, g + QPoint(0, -120));
  EXPECT_EQ(p.valuationScrollY(), -120.0f);
  EXPECT_EQ(top(), -120);
  MoveTo(label, g + QPoint(0, -5000));
  EXPECT_EQ(p.valuationScrollY(), -250.0f);
  MoveTo(label, g + QPoint(0, 5000));
  EXPECT_EQ(p.valuationScrollY(), 0.0f);
  MoveTo(label, g + QPoint(0, -60));
  ReleaseAt(label, g + QPoint(0, -60));
  EXPECT_EQ(p.valuationScrollY(), -60.0f);
  EXPECT_EQ(top(), -60);

  // A move after the release drags nothing; a jitter under the drag distance neither.
  MoveTo(label, g + QPoint(0, -200));
  EXPECT_EQ(p.valuationScrollY(), -60.0f);
  const QPoint g2 = label->mapToGlobal(QPoint(20, 5));
  PressAt(label, g2);
  MoveTo(label, g2 + QPoint(0, 2));
  ReleaseAt(label, g2 + QPoint(0, 2));
  EXPECT_EQ(p.valuationScrollY(), -60.0f);
  // Nor does a drag with another button.
  QTest::mousePress(label, Qt::RightButton, {}, label->mapFromGlobal(g2));
  QTest::mouseMove(label, label->mapFromGlobal(g2 + QPoint(0, -100)));
  QTest::mouseRelease(label, Qt::RightButton, {}, label->mapFromGlobal(g2 + QPoint(0, -100)));
  EXPECT_EQ(p.valuationScrollY(), -60.0f);
}

TEST_F(ValuationWindowTest, ADragOnAButtonStaysAClick) {
  Start();
  OpenTab();
  QWidget* button = ValueButton();
  ASSERT_NE(button, nullptr);
  const QPoint g = button->mapToGlobal(button->rect().center());
  PressAt(button, g);
  MoveTo(button, g + QPoint(40, 15));
  MoveTo(button, g + QPoint(30, 0));
  ReleaseAt(button, g + QPoint(30, 0));
  EXPECT_EQ(Page().valuationScrollY(), 0.0f);
  EXPECT_EQ(Find("ValuationContent")->y(), 0);
  EXPECT_EQ(platform.messages, QStringList{kValidation});
}

TEST_F(ValuationWindowTest, PanGesturesMoveTheContentAndOthersAreLeftAlone) {
  Start();
  OpenTab();
  const ValuationPage& p = Page();
  QWidget* viewport = Find("ValuationViewport");
  ASSERT_NE(viewport, nullptr);
  // Two fingers on a caption pan the content. Touches that nobody takes would
  // also come as a mouse drag, which moves the content by itself; without it
  // only the pan moves it here.
  TouchPan fingers(viewport, Label("EstimateHint"));
  fingers.press();
  fingers.moveBy(-100);
  EXPECT_EQ(p.valuationScrollY(), -100.0f);
  fingers.moveBy(-500);
  EXPECT_EQ(p.valuationScrollY(), -250.0f);
  EXPECT_EQ(Find("ValuationContent")->y(), -250);
  // Coming back, the content follows at once from where it stopped.
  fingers.moveBy(-420);
  EXPECT_EQ(p.valuationScrollY(), -170.0f);
  fingers.release();
  EXPECT_EQ(p.valuationScrollY(), -170.0f);
  fingers.press();
  fingers.moveBy(300);
  fingers.release();
  EXPECT_EQ(p.valuationScrollY(), 0.0f);
  EXPECT_EQ(Find("ValuationContent")->y(), 0);

  // Any other gesture that reaches the viewport is left for others to take.
  QPinchGesture pinch;
  QGestureEvent event(QList<QGesture*>{&pinch});
  QApplication::sendEvent(viewport, &event);
  EXPECT_FALSE(event.isAccepted(&pinch));
  EXPECT_EQ(p.valuationScrollY(), 0.0f);
}

TEST_F(ValuationWindowTest, StartsWithItsCaptionsAndEmptyResults) {
  Start();
  OpenTab();
  const struct {
    const char* name;
    QString text;
  } labels[] = {
      {"ValuationTitle", QStringLiteral("Valuation lookup")},
      {"Platelabel", QStringLiteral("Registration")},
      {"Wordlabel", QStringLiteral("Word or name")},
      {"valuationButtonText", QStringLiteral("Get valuation")},
      {"SuggestText", QStringLiteral("Suggest")},
      {"valuationResultLabel", QStringLiteral("Enter a plate to get a valuation")},
      {"EstimateHint", QStringLiteral("Low, mid and high estimated values")},
      {"valuationLowLbl", QStringLiteral("Low\r\n-")},
      {"valuationMidLbl", QStringLiteral("Mid\r\n-")},
      {"valuationHighLbl", QStringLiteral("High\r\n-")},
      {"DetailsTitle", QStringLiteral("Valuation details")},
      {"MarketTitle", QStringLiteral("Market")},
      {"ScoreTitle", QStringLiteral("Score")},
  };
  for (const auto& l : labels) {
    auto* label = Find<QLabel>(l.name);
    ASSERT_NE(label, nullptr) << l.name;
    EXPECT_EQ(label->text(), l.text) << l.name;
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << l.name;
  }
  EXPECT_EQ(PlateEntry()->placeholderText(), QStringLiteral("e.g. KIM 1"));
  EXPECT_EQ(WordEntry()->placeholderText(), QStringLiteral("e.g. KIM"));
  for (const char* name : {"valuationDetailsMemo", "valuationMarketMemo", "valuationScoreMemo"}) {
    auto* memo = Find<QPlainTextEdit>(name);
    ASSERT_NE(memo, nullptr) << name;
    EXPECT_TRUE(memo->isReadOnly()) << name;
    EXPECT_TRUE(memo->toPlainText().isEmpty()) << name;
    // A click into a memo and keys typed there change nothing.
    ClickOn(memo->viewport());
    QTest::keyClicks(memo->viewport(), QStringLiteral("kim"));
    QTest::keyClicks(memo, QStringLiteral("kim"));
    EXPECT_TRUE(memo->toPlainText().isEmpty()) << name;
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth) << name;
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << name;
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << name;
  }
  const struct {
    const char* name;
    quint32 fill, stroke;
    double radius;
  } cards[] = {
      {"Rectangle1", 0xFF20242A, 0xFF454B54, 10}, {"Rectangle2", 0xFF20242A, 0xFF454B54, 10},
      {"DetailsCard", 0xFF181C21, 0xFF3E444C, 8}, {"MarketCard", 0xFF181C21, 0xFF3E444C, 8},
      {"ScoreCard", 0xFF181C21, 0xFF3E444C, 8},   {"valuationButtonCard", 0xFF3E4CB8, 0xFF6674E8, 7},
      {"SuggestCard", 0xFF292E35, 0xFF5B626C, 7},
  };
  for (const auto& c : cards) {
    auto* card = Find<RoundedCard>(c.name);
    ASSERT_NE(card, nullptr) << c.name;
    EXPECT_EQ(card->fill(), c.fill) << c.name;
    EXPECT_EQ(card->stroke(), c.stroke) << c.name;
    EXPECT_EQ(card->radius(), c.radius) << c.name;
  }
  EXPECT_TRUE(Find<RoundedCard>("valuationButtonCard")->isClickable());
  EXPECT_TRUE(Find<RoundedCard>("SuggestCard")->isClickable());
}

TEST_F(ValuationWindowTest, CardsHoldTheirControlsWithoutOverlapping) {
  Start();
  OpenTab();
  const struct {
    QSize window;
    bool twoColumns;
    bool lowerCards;
  } cases[] = {{{394, 566}, false, true}, {{1000, 700}, true, true}, {{394, 440}, false, false}};
  const struct {
    const char* card;
    std::vector<const char*> controls;
  } cards[] = {
      {"Rectangle1",
       {"ValuationTitle", "Platelabel", "Wordlabel", "valuationPlateEdit", "valuationWordEdit", "valuationButtonCard",
        "SuggestCard"}},
      {"Rectangle2",
       {"valuationResultLabel", "EstimateHint", "valuationLowLbl", "valuationMidLbl", "valuationHighLbl"}},
      {"DetailsCard", {"DetailsTitle", "valuationDetailsMemo"}},
      {"MarketCard", {"MarketTitle", "valuationMarketMemo"}},
      {"ScoreCard", {"ScoreTitle", "valuationScoreMemo"}},
  };
  for (const auto& c : cases) {
    form->resize(c.window);
    Pump();
    const std::string at = std::to_string(c.window.width()) + "x" + std::to_string(c.window.height()) + " ";
    const ValuationPage& p = Page();
    QWidget* viewport = Find("ValuationViewport");
    QWidget* content = Find("ValuationContent");
    ASSERT_NE(viewport, nullptr);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(viewport->geometry(), p.rect()) << at;
    // The content fills the viewport; a viewport too low for the cards leaves it taller.
    EXPECT_EQ(content->pos(), QPoint(0, 0)) << at;
    EXPECT_EQ(content->width(), viewport->width()) << at;
    if (c.lowerCards) {
      EXPECT_EQ(content->height(), viewport->height()) << at;
    } else {
      EXPECT_GT(content->height(), viewport->height()) << at;
    }
    EXPECT_EQ(p.width(), c.window.width()) << at;

    std::vector<QRect> shown;
    for (const auto& card : cards) {
      auto* w = Find(card.card);
      ASSERT_NE(w, nullptr) << card.card;
      ASSERT_EQ(w->parentWidget(), content) << card.card;
      const bool lower = std::string_view(card.card) == "MarketCard" || std::string_view(card.card) == "ScoreCard";
      EXPECT_EQ(w->isVisible(), !lower || c.lowerCards) << at << card.card;
      if (!w->isVisible()) continue;
      // One column: every card spans the content but for 8 at each side.
      if (!c.twoColumns && !lower) {
        EXPECT_EQ(w->width(), c.window.width() - 16) << at << card.card;
      }
      EXPECT_TRUE(content->rect().contains(w->geometry())) << at << card.card;
      EXPECT_GE(w->x(), 8) << at << card.card;
      EXPECT_LE(w->geometry().right(), content->width() - 8) << at << card.card;
      for (const char* name : card.controls) {
        auto* control = Find(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->parentWidget(), w) << name;
        if (!control->isVisible()) continue;
        EXPECT_TRUE(w->rect().contains(control->geometry()))
            << at << name << " at " << control->geometry().x() << "," << control->geometry().y() << " "
            << control->width() << "x" << control->height() << " in " << w->width() << "x" << w->height();
      }
      for (const QRect& other : shown) EXPECT_FALSE(other.intersects(w->geometry())) << at << card.card;
      shown.push_back(w->geometry());
    }
    const bool detailsBeside = Find("DetailsCard")->x() > Find("Rectangle1")->geometry().right();
    EXPECT_EQ(detailsBeside, c.twoColumns) << at;
  }
}

TEST_F(ValuationWindowTest, LongValuesAreSetSmallerToShowWhole) {
  fake.scriptSequence("value_v2.php",
                      {{200,
                        "<v><headline>MAR 1A is a loose but charming reading of MARIA, the name</headline>"
                        "<estimate_low>12,345</estimate_low><estimate_mid>23,456,789.50</estimate_mid></v>"},
                       {200, kValued}});
  Start();
  OpenTab();
  QLabel* headline = Label("valuationResultLabel");
  QLabel* low = Label("valuationLowLbl");
  QLabel* mid = Label("valuationMidLbl");
  QLabel* high = Label("valuationHighLbl");
  auto fits = [](const QLabel* label) {
    const QFontMetrics metrics(label->font());
    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
      if (metrics.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))) > label->width()) return false;
    }
    return true;
  };
  Enter(QStringLiteral("MAR 1A"), QStringLiteral("MARIA"));
  Value();
  ASSERT_EQ(mid->text(), QStringLiteral("Mid\r\n£23,456,789.50"));
  EXPECT_LT(FontSizeOf(mid), 14);
  EXPECT_TRUE(fits(mid));
  EXPECT_EQ(FontSizeOf(low), 14);
  EXPECT_EQ(FontSizeOf(high), 14);
  // The headline takes two lines of a smaller size.
  EXPECT_EQ(FontSizeOf(headline), 14);
  EXPECT_TRUE(headline->wordWrap());

  // A wider window has room for them at their own size.
  form->resize(1000, 700);
  Pump();
  EXPECT_EQ(FontSizeOf(mid), 14);
  form->resize(394, 566);
  Pump();
  EXPECT_LT(FontSizeOf(mid), 14);

  // Short texts are back at the design's sizes, on one line.
  Value();
  EXPECT_EQ(headline->text(), QStringLiteral("KIM 1 is an exact spelling of KIM"));
  EXPECT_EQ(FontSizeOf(headline), 17);
  EXPECT_FALSE(headline->wordWrap());
  EXPECT_TRUE(fits(headline));
  for (const QLabel* estimate : {low, mid, high}) {
    EXPECT_EQ(FontSizeOf(estimate), 14) << estimate->objectName().toStdString();
  }
}
