#include <QtTest/qtestspontaneevent.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include "service/connectivity.h"
#include "tests/support/form_fixture.h"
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

void SendMouse(QWidget* w, QEvent::Type type, QPointF global, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A wheel turned over the middle of `w`, delivered as one from the window system:
// to `w`, then to its parents while nobody takes it.
void TurnWheel(QWidget* w, int angleY) {
  const QPointF centre = QRectF(w->rect()).center();
  QWheelEvent e(centre, w->mapToGlobal(centre), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  // sendEvent() would mark it as the program's own, which Qt hands to `w` alone.
  QSpontaneKeyEvent::setSpontaneous(&e);
  qApp->notify(w, &e);
}

}  // namespace

class ValuationWindowTest : public FormTest {
 protected:
  void SetUp() override { fake.script("age_data.php", {200, AgeList(10)}); }

  ValuationPage& Page() { return *form->valuationPage(); }

  void OpenTab() {
    form->mainTabWindow->setCurrentIndex(static_cast<int>(MainTab::Valuation));
    Pump();
  }

  void Enter(const QString& plate, const QString& word) {
    Page().valuationPlateEdit->setText(plate);
    Page().valuationWordEdit->setText(word);
  }

  // Clicks "Get valuation" and lets the reply or failure step run.
  void Value() {
    Click(Page().valuationButtonCard);
    ASSERT_TRUE(WaitFor([&] { return !Overlay(*form).waitBox->isVisible(); }));
  }

  TabTexts Texts() {
    ValuationPage& p = Page();
    return {p.valuationResultLabel->text(),
            p.valuationLowLbl->text(),
            p.valuationMidLbl->text(),
            p.valuationHighLbl->text(),
            p.valuationDetailsMemo->toPlainText(),
            p.valuationMarketMemo->toPlainText(),
            p.valuationScoreMemo->toPlainText()};
  }

  static QStringList Lines(const QPlainTextEdit* memo) {
    QStringList lines;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) lines.append(b.text());
    return lines;
  }
};

TEST_F(ValuationWindowTest, SendsTrimmedCapitalsAndShowsTheValuation) {
  fake.script("value_v2.php", {200, kValued, 300});
  Start();
  OpenTab();
  Enter(QStringLiteral("  kim 1 "), QStringLiteral(" kim\t"));
  Click(Page().valuationButtonCard);
  // The window keeps running behind the overlay while the service answers.
  EXPECT_TRUE(Overlay(*form).waitBox->isVisible());
  EXPECT_TRUE(Overlay(*form).waitWheel->isSpinning());
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Valuing registration..."));
  EXPECT_LE(QFontMetrics(Overlay(*form).Label3->font()).horizontalAdvance(Overlay(*form).Label3->text()),
            Overlay(*form).Label3->width());
  ASSERT_TRUE(WaitFor([&] { return !Overlay(*form).waitBox->isVisible(); }));
  EXPECT_FALSE(Overlay(*form).waitWheel->isSpinning());
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Loading..."));

  const auto sent = fake.requests("value_v2.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  const std::vector<std::pair<QString, QString>> fields = {{QStringLiteral("plate"), QStringLiteral("KIM 1")},
                                                           {QStringLiteral("word"), QStringLiteral("KIM")}};
  EXPECT_EQ(sent[0].fields, fields);
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();

  EXPECT_EQ(Page().valuationResultLabel->text(), QStringLiteral("KIM 1 is an exact spelling of KIM"));
  EXPECT_EQ(Page().valuationLowLbl->text(), QStringLiteral("Low\r\n£1,200"));
  EXPECT_EQ(Page().valuationMidLbl->text(), QStringLiteral("Mid\r\n£1,650"));
  EXPECT_EQ(Page().valuationHighLbl->text(), QStringLiteral("High\r\n£2,100"));
  EXPECT_EQ(Lines(Page().valuationDetailsMemo),
            (QStringList{
                QStringLiteral("Plate: KIM 1"), QStringLiteral("Represents: KIM"), QStringLiteral("Format: Dateless"),
                QStringLiteral("Midpoint: £1,650"), QStringLiteral("Comparable prices used: 24"), QString(),
                QStringLiteral("Exact reading; 24 comparable plates."), QString(), QStringLiteral("Estimate only.")}));
  EXPECT_EQ(Lines(Page().valuationMarketMemo),
            (QStringList{QStringLiteral("Comparables: 24"), QStringLiteral("Low: £1,200"),
                         QStringLiteral("Mid: £1,650"), QStringLiteral("High: £2,100")}));
  EXPECT_EQ(Lines(Page().valuationScoreMemo), (QStringList{QStringLiteral("Format: Dateless"), QString(),
                                                           QStringLiteral("Exact reading; 24 comparable plates.")}));
}

TEST_F(ValuationWindowTest, EmptyEntriesAreRefusedAndNothingIsSent) {
  fake.script("value_v2.php", {200, kValued});
  Start();
  OpenTab();
  const size_t before = fake.requests().size();
  const struct {
    QString plate, word;
  } cases[] = {
      {QString(), QString()},
      {QStringLiteral("KIM 1"), QString()},
      {QStringLiteral("KIM 1"), QStringLiteral(" \t ")},
      {QString(), QStringLiteral("KIM")},
      {QStringLiteral("   "), QStringLiteral("KIM")},
  };
  for (const auto& c : cases) {
    platform.messages.clear();
    Enter(c.plate, c.word);
    Value();
    EXPECT_EQ(platform.messages, QStringList{kValidation}) << c.plate.toStdString() << "/" << c.word.toStdString();
  }
  // Not even the connectivity probe went out.
  EXPECT_EQ(fake.requests().size(), before);
  EXPECT_EQ(Page().valuationResultLabel->text(), QStringLiteral("Enter a plate to get a valuation"));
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
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Loading..."));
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
  EXPECT_EQ(Page().valuationResultLabel->text(), QString());
  EXPECT_EQ(Page().valuationLowLbl->text(), QStringLiteral("Low\r\n£900"));
  EXPECT_EQ(Page().valuationHighLbl->text(), QStringLiteral("High\r\n-"));
  EXPECT_EQ(Lines(Page().valuationDetailsMemo),
            (QStringList{QStringLiteral("Plate: KIM 1"), QStringLiteral("Represents: "), QStringLiteral("Format: "),
                         QStringLiteral("Midpoint: £1,000"), QStringLiteral("Comparable prices used: "), QString(),
                         QStringLiteral("B"), QString(), QString()}));
  EXPECT_EQ(Lines(Page().valuationMarketMemo),
            (QStringList{QStringLiteral("Comparables: "), QStringLiteral("Low: £900"), QStringLiteral("Mid: £1,000"),
                         QStringLiteral("High: £")}));
  EXPECT_EQ(Lines(Page().valuationScoreMemo),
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
    EXPECT_FALSE(Overlay(*form).waitWheel->isSpinning());
    EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Loading..."));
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
  Click(Page().valuationButtonCard);
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages, QStringList{NoConnectionMessage()});
  EXPECT_FALSE(Overlay(*form).isShown());
  EXPECT_EQ(fake.count("value_v2.php"), 1u);
  EXPECT_EQ(Texts(), valued);
}

TEST(ValuationTransport, NoConnectionIsATransportFailure) {
  try {
    PerformExchange(QStringLiteral("http://127.0.0.1:%1/").arg(FakeService::RefusedPort()),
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
  Criteria(*form).gowildClick();
  Criteria(*form).b5000Click();
  Criteria(*form).ageList->setCurrentRow(3);
  OpenTab();

  platform.messages.clear();
  Page().valuationWordEdit->setText(QStringLiteral(" \t "));
  Click(Page().SuggestCard);
  EXPECT_EQ(platform.messages, QStringList{QStringLiteral("Enter a word or name first.")});
  EXPECT_EQ(form->mainTabWindow->currentIndex(), static_cast<int>(MainTab::Valuation));

  platform.messages.clear();
  Page().valuationWordEdit->setText(QStringLiteral("  rose "));
  Click(Page().SuggestCard);
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 1 && !Overlay(*form).waitBox->isVisible(); }));
  EXPECT_EQ(form->mainTabWindow->currentIndex(), static_cast<int>(MainTab::Search));
  EXPECT_EQ(Criteria(*form).searchword->text(), QStringLiteral("ROSE"));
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
  for (QLineEdit* edit : {Page().valuationPlateEdit, Page().valuationWordEdit}) {
    QTest::keyClicks(edit, QStringLiteral("kim 1"));
    EXPECT_EQ(edit->text(), QStringLiteral("KIM 1"));
    EXPECT_EQ(edit->cursorPosition(), 5);
    edit->setCursorPosition(1);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("KXIM 1"));
    EXPECT_EQ(edit->cursorPosition(), 2);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("A"));
    EXPECT_EQ(edit->text(), QStringLiteral("AKXIM 1"));
    EXPECT_EQ(edit->cursorPosition(), 1);
  }
}

TEST_F(ValuationWindowTest, WheelAndDragMoveTheContentWithinItsLimits) {
  Start();
  OpenTab();
  ValuationPage& p = Page();
  auto top = [&] { return p.ValuationContent->y(); };
  EXPECT_EQ(p.valuationScrollY(), 0.0f);

  // The wheel, over a caption or over an empty memo, moves the content; far
  // past either end it stops there.
  TurnWheel(p.EstimateHint, -120 * 100);
  EXPECT_EQ(p.valuationScrollY(), -250.0f);
  EXPECT_EQ(top(), -250);
  TurnWheel(p.valuationDetailsMemo->viewport(), 120);
  EXPECT_GT(p.valuationScrollY(), -250.0f);
  EXPECT_LT(p.valuationScrollY(), 0.0f);
  TurnWheel(p.ValuationTitle, 120 * 100);
  EXPECT_EQ(p.valuationScrollY(), 0.0f);
  EXPECT_EQ(top(), 0);

  // A drag from a caption: the content follows the pointer, within the limits.
  QWidget* label = p.EstimateHint;
  const QPointF g = label->mapToGlobal(QPointF(20, 5));
  SendMouse(label, QEvent::MouseButtonPress, g, Qt::LeftButton, Qt::LeftButton);
  SendMouse(label, QEvent::MouseMove, g + QPointF(0, -120), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(p.valuationScrollY(), -120.0f);
  EXPECT_EQ(top(), -120);
  SendMouse(label, QEvent::MouseMove, g + QPointF(0, -5000), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(p.valuationScrollY(), -250.0f);
  SendMouse(label, QEvent::MouseMove, g + QPointF(0, 5000), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(p.valuationScrollY(), 0.0f);
  SendMouse(label, QEvent::MouseMove, g + QPointF(0, -60), Qt::NoButton, Qt::LeftButton);
  SendMouse(label, QEvent::MouseButtonRelease, g + QPointF(0, -60), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(p.valuationScrollY(), -60.0f);
  EXPECT_EQ(top(), -60);

  // A move after the release drags nothing; a jitter under the drag distance neither.
  SendMouse(label, QEvent::MouseMove, g + QPointF(0, -200), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(p.valuationScrollY(), -60.0f);
  const QPointF g2 = label->mapToGlobal(QPointF(20, 5));
  SendMouse(label, QEvent::MouseButtonPress, g2, Qt::LeftButton, Qt::LeftButton);
  SendMouse(label, QEvent::MouseMove, g2 + QPointF(0, 2), Qt::NoButton, Qt::LeftButton);
  SendMouse(label, QEvent::MouseButtonRelease, g2 + QPointF(0, 2), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(p.valuationScrollY(), -60.0f);
}

TEST_F(ValuationWindowTest, ADragOnAButtonStaysAClick) {
  Start();
  OpenTab();
  ValuationPage& p = Page();
  QWidget* button = p.valuationButtonCard;
  const QPointF g = button->mapToGlobal(QRectF(button->rect()).center());
  SendMouse(button, QEvent::MouseButtonPress, g, Qt::LeftButton, Qt::LeftButton);
  SendMouse(button, QEvent::MouseMove, g + QPointF(40, 15), Qt::NoButton, Qt::LeftButton);
  SendMouse(button, QEvent::MouseMove, g + QPointF(30, 0), Qt::NoButton, Qt::LeftButton);
  SendMouse(button, QEvent::MouseButtonRelease, g + QPointF(30, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(p.valuationScrollY(), 0.0f);
  EXPECT_EQ(platform.messages, QStringList{kValidation});
}

TEST_F(ValuationWindowTest, PanGesturesMoveTheContentAndOthersAreLeftAlone) {
  Start();
  OpenTab();
  ValuationPage& p = Page();
  auto pan = [&](double lastY, double y) {
    QPanGesture gesture;
    gesture.setLastOffset(QPointF(0, lastY));
    gesture.setOffset(QPointF(0, y));
    QGestureEvent event(QList<QGesture*>{&gesture});
    QApplication::sendEvent(p.ValuationViewport, &event);
    return event.isAccepted(&gesture);
  };
  EXPECT_TRUE(pan(0, -100));
  EXPECT_EQ(p.valuationScrollY(), -100.0f);
  EXPECT_TRUE(pan(-100, -500));
  EXPECT_EQ(p.valuationScrollY(), -250.0f);
  EXPECT_EQ(p.ValuationContent->y(), -250);
  EXPECT_TRUE(pan(-500, -420));
  EXPECT_EQ(p.valuationScrollY(), -170.0f);
  EXPECT_TRUE(pan(0, 900));
  EXPECT_EQ(p.valuationScrollY(), 0.0f);

  QPinchGesture pinch;
  QGestureEvent event(QList<QGesture*>{&pinch});
  EXPECT_FALSE(p.valuationLayoutGesture(&event));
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
  EXPECT_EQ(Page().valuationPlateEdit->placeholderText(), QStringLiteral("e.g. KIM 1"));
  EXPECT_EQ(Page().valuationWordEdit->placeholderText(), QStringLiteral("e.g. KIM"));
  for (const char* name : {"valuationDetailsMemo", "valuationMarketMemo", "valuationScoreMemo"}) {
    auto* memo = Find<QPlainTextEdit>(name);
    ASSERT_NE(memo, nullptr) << name;
    EXPECT_TRUE(memo->isReadOnly()) << name;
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
  EXPECT_TRUE(Page().valuationButtonCard->isClickable());
  EXPECT_TRUE(Page().SuggestCard->isClickable());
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
    ValuationPage& p = Page();
    QWidget* viewport = Find("ValuationViewport");
    QWidget* content = Find("ValuationContent");
    ASSERT_EQ(viewport, p.ValuationViewport);
    ASSERT_EQ(content, p.ValuationContent);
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
    const bool detailsBeside = p.DetailsCard->x() > p.Rectangle1->geometry().right();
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
  ValuationPage& p = Page();
  auto fits = [](const QLabel* label) {
    const QFontMetrics metrics(label->font());
    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
      if (metrics.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))) > label->width()) return false;
    }
    return true;
  };
  Enter(QStringLiteral("MAR 1A"), QStringLiteral("MARIA"));
  Value();
  ASSERT_EQ(p.valuationMidLbl->text(), QStringLiteral("Mid\r\n£23,456,789.50"));
  EXPECT_LT(FontSizeOf(p.valuationMidLbl), 14);
  EXPECT_TRUE(fits(p.valuationMidLbl));
  EXPECT_EQ(FontSizeOf(p.valuationLowLbl), 14);
  EXPECT_EQ(FontSizeOf(p.valuationHighLbl), 14);
  // The headline takes two lines of a smaller size.
  EXPECT_EQ(FontSizeOf(p.valuationResultLabel), 14);
  EXPECT_TRUE(p.valuationResultLabel->wordWrap());

  // A wider window has room for them at their own size.
  form->resize(1000, 700);
  Pump();
  EXPECT_EQ(FontSizeOf(p.valuationMidLbl), 14);
  form->resize(394, 566);
  Pump();
  EXPECT_LT(FontSizeOf(p.valuationMidLbl), 14);

  // Short texts are back at the design's sizes, on one line.
  Value();
  EXPECT_EQ(p.valuationResultLabel->text(), QStringLiteral("KIM 1 is an exact spelling of KIM"));
  EXPECT_EQ(FontSizeOf(p.valuationResultLabel), 17);
  EXPECT_FALSE(p.valuationResultLabel->wordWrap());
  EXPECT_TRUE(fits(p.valuationResultLabel));
  for (const QLabel* estimate : {p.valuationLowLbl, p.valuationMidLbl, p.valuationHighLbl}) {
    EXPECT_EQ(FontSizeOf(estimate), 14) << estimate->objectName().toStdString();
  }
}
