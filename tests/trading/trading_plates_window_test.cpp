#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QToolTip>
#include <QWheelEvent>

#include "tests/trading/trading_fixture.h"

TEST_F(TradingWindowTest, PlateRowsStandOnTheCardOneUnderAnother) {
  StartVerified();
  const auto lists = fake.requests(kManage);
  ASSERT_EQ(lists.size(), 2u);  // at creation and on selecting the tab
  for (const auto& r : lists) {
    EXPECT_EQ(Texts(r.fields), (QStringList{QStringLiteral("action=list"), QStringLiteral("token=tok-1")}));
  }
  EXPECT_EQ(MyPlates().TradingMyPlatesStatus->text(), QStringLiteral("2 plate(s)"));
  const QList<TraderPlateRow*> rows = MyPlates().plateRows();
  ASSERT_EQ(rows.size(), 2);
  QWidget* card = MyPlates().TradingMyPlatesCard;
  EXPECT_EQ(rows[0]->geometry(), QRect(14, 40, card->width() - 28, 58));
  EXPECT_EQ(rows[1]->geometry(), QRect(14, 100, card->width() - 28, 58));
  EXPECT_EQ(rows[0]->titleLine()->text(), QStringLiteral("R0 SE    £2500"));
  EXPECT_EQ(rows[0]->statusLine()->text(), QStringLiteral("Live"));
  EXPECT_EQ(rows[1]->titleLine()->text(), QStringLiteral("KIM 1    £999.99"));
  EXPECT_EQ(rows[1]->plate().keyword, QStringLiteral("K\tIM"));
  EXPECT_TRUE(rows[0]->isVisible());
  EXPECT_EQ(rows[0]->editButton()->geometry(), QRect(rows[0]->width() - 138, 14, 58, 30));
  EXPECT_EQ(rows[0]->deleteButton()->geometry(), QRect(rows[0]->width() - 72, 14, 64, 30));

  // Rows follow the card's width.
  form->resize(600, 700);
  Pump(20);
  EXPECT_EQ(rows[1]->width(), card->width() - 28);
  EXPECT_EQ(rows[1]->deleteButton()->x(), rows[1]->width() - 72);
}

TEST_F(TradingWindowTest, PlateListRepliesThatAreNotAListLeaveTheRows) {
  StartVerified();
  const QList<TraderPlateRow*> before = MyPlates().plateRows();
  const struct {
    const char* what;
    FakeService::Reply reply;
    QString status;
    QString message;
  } cases[] = {
      {"refused", {200, "ERROR|  Service busy \r\n"}, QStringLiteral("Service busy"), QString()},
      {"not a document", {200, "plates: none"}, QStringLiteral("Unexpected server response."), QString()},
      {"empty", {200, ""}, QStringLiteral("Unexpected server response."), QString()},
      {"bad status",
       {503, "<plates/>"},
       QStringLiteral("Unable to load plates."),
       QStringLiteral("Unable to load your plates:\r\nServer returned HTTP 503")},
  };
  for (const auto& c : cases) {
    fake.script(kManage, c.reply);
    platform.messages.clear();
    Trading().LoadMyTraderPlates();
    ASSERT_TRUE(ListSettled()) << c.what;
    EXPECT_EQ(MyPlates().TradingMyPlatesStatus->text(), c.status) << c.what;
    EXPECT_EQ(platform.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
    EXPECT_EQ(MyPlates().plateRows(), before) << c.what;
    EXPECT_TRUE(Trading().traderVerified()) << c.what;
  }
}

TEST_F(TradingWindowTest, ANotVerifiedListReplyGivesTheAccountUp) {
  StartVerified();
  fake.script(kManage, {200, "error|Token not verified"});
  Trading().LoadMyTraderPlates();
  ASSERT_TRUE(ListSettled());
  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_TRUE(Trading().traderToken().isEmpty());
  const TraderSettings saved{QString(), QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"),
                             QStringLiteral("07700 900123")};
  EXPECT_EQ(SavedSettings(), saved);
  EXPECT_EQ(Account().TradingAccountStatusLabel->text(),
            QStringLiteral("Account needs verification - request a new code"));
  EXPECT_EQ(MyPlates().TradingMyPlatesStatus->text(), QStringLiteral("Token not verified"));
  EXPECT_EQ(MyPlates().plateRows().size(), 2);  // the rows stay
  EXPECT_TRUE(Account().TradingCodeEdit->isVisible());
  EXPECT_FALSE(Sell().TradingSubmitSection->isVisible());
  EXPECT_TRUE(platform.messages.isEmpty());

  // Without a token nothing more is asked of the service.
  const size_t asked = fake.count(kManage);
  Trading().LoadMyTraderPlates();
  EXPECT_TRUE(MyPlates().TradingMyPlatesStatus->text().isEmpty());
  Pump();
  EXPECT_EQ(fake.count(kManage), asked);
}

TEST_F(TradingWindowTest, AListAfterAByteOrderMarkIsRead) {
  StartVerified(QByteArray("\xEF\xBB\xBF\r\n") + ThreePlates());
  EXPECT_EQ(MyPlates().TradingMyPlatesStatus->text(), QStringLiteral("2 plate(s)"));
  fake.script(kManage, {200, "<plates></plates>"});
  Trading().LoadMyTraderPlates();
  ASSERT_TRUE(ListSettled());
  EXPECT_EQ(MyPlates().TradingMyPlatesStatus->text(), QStringLiteral("No plates listed yet."));
  EXPECT_TRUE(MyPlates().plateRows().isEmpty());
}

TEST_F(TradingWindowTest, WhenLoadsOverlapTheLastReplyWins) {
  StartVerified();
  // The first load is answered late, after the second: its rows are the ones shown.
  const QByteArray one = "<plates><plate id=\"1\" vrm=\"LATE 1\"/></plates>";
  const QByteArray three =
      "<plates><plate id=\"2\" vrm=\"A 2\"/><plate id=\"3\" vrm=\"B 3\"/><plate id=\"4\" vrm=\"C 4\"/></plates>";
  fake.scriptSequence(kManage, {{200, one, 1500}, {200, three}});
  const size_t before = fake.count(kManage);
  Trading().LoadMyTraderPlates();
  ASSERT_TRUE(WaitFor([&] { return fake.count(kManage) == before + 1; }));
  Trading().LoadMyTraderPlates();
  ASSERT_TRUE(WaitFor([&] { return MyPlates().plateRows().size() == 3; }));
  ASSERT_TRUE(WaitFor([&] { return MyPlates().plateRows().size() == 1; }));
  EXPECT_EQ(MyPlates().plateRows()[0]->plate().vrm, QStringLiteral("LATE 1"));
  EXPECT_EQ(MyPlates().TradingMyPlatesCard->findChildren<TraderPlateRow*>().size(), 1);
  EXPECT_EQ(MyPlates().TradingMyPlatesStatus->text(), QStringLiteral("1 plate(s)"));
}

TEST_F(TradingWindowTest, EditTakesTheRowsOwnValuesIntoTheSellForm) {
  StartVerified();
  TraderPlateRow* kim = MyPlates().plateRows()[1];
  Click(kim->editButton());
  SellForm& s = Sell();
  EXPECT_EQ(s.editId(), 12);
  EXPECT_EQ(s.TradingPlateEdit->text(), QStringLiteral("KIM 1"));
  EXPECT_EQ(s.TradingPriceEdit->text(), QStringLiteral("999.99"));
  EXPECT_EQ(s.TradingKeywordEdit->text(), QStringLiteral("K\tIM"));  // a tab in a value shifts nothing
  EXPECT_TRUE(s.TradingUrlEdit->text().isEmpty());
  EXPECT_EQ(CardCaption(s.TradingSubmitCard)->text(), QStringLiteral("SAVE CHANGES"));
  EXPECT_EQ(s.TradingStatusLabel->text(), QStringLiteral("Editing KIM 1"));
  EXPECT_FALSE(Trading().sections().FTradingMyPlatesExpanded);
  EXPECT_TRUE(Trading().sections().FTradingSubmitExpanded);
  EXPECT_EQ(MyPlates().TradingMyPlatesTitle->text(), QStringLiteral("\u25B6 My plates"));
  EXPECT_EQ(s.TradingTitle->text(), QStringLiteral("\u25BC Sell your registration"));
  EXPECT_FALSE(kim->isVisible());
  EXPECT_TRUE(s.TradingPlateEdit->isVisible());
  EXPECT_EQ(form->focusWidget(), s.TradingPlateEdit);
  // One column: the view scrolls towards the sell section, as far as the content
  // goes, and the whole section is in view.
  TradingScrollArea* scroll = Trading().TradingScroll;
  const int section = s.TradingSubmitSection->y();
  const int end = scroll->content()->height() - scroll->viewport()->height();
  EXPECT_EQ(scroll->scrollY(), std::min(section, end));
  EXPECT_GT(scroll->scrollY(), 0);
  EXPECT_GE(section, scroll->scrollY());
  EXPECT_LE(section + s.TradingSubmitSection->height(), scroll->scrollY() + scroll->viewport()->height());
  EXPECT_EQ(fake.count(kSubmit), 0u);
}

TEST_F(TradingWindowTest, EditInTwoColumnsDoesNotScroll) {
  StartVerified();
  form->resize(1000, 700);
  Pump(20);
  Click(MyPlates().plateRows()[0]->editButton());
  EXPECT_EQ(Sell().editId(), 11);
  EXPECT_EQ(Trading().TradingScroll->scrollY(), 0);
  EXPECT_EQ(Sell().TradingSubmitSection->y(), 8);
}

TEST_F(TradingWindowTest, DeleteAsksFirstAndSendsOnlyAfterYes) {
  StartVerified();
  const size_t lists = fake.count(kManage);
  Click(MyPlates().plateRows()[1]->deleteButton());
  EXPECT_EQ(platform.questions, QStringList{QStringLiteral("Delete this plate from Tarnwick Trader?")});
  ASSERT_EQ(platform.pendingAnswers.size(), 1u);
  Pump();
  EXPECT_EQ(fake.count(kManage), lists);  // nothing before the answer

  platform.pendingAnswers[0](false);
  Pump();
  EXPECT_EQ(fake.count(kManage), lists);
  EXPECT_EQ(MyPlates().plateRows().size(), 2);

  fake.scriptSequence(kManage, {{200, "OK|Plate deleted"}, {200, "<plates><plate id=\"11\" vrm=\"R0 SE\"/></plates>"}});
  Click(MyPlates().plateRows()[1]->deleteButton());
  ASSERT_EQ(platform.pendingAnswers.size(), 2u);
  platform.pendingAnswers[1](true);
  ASSERT_TRUE(WaitFor([&] { return MyPlates().plateRows().size() == 1; }));
  const auto sent = fake.requests(kManage);
  ASSERT_EQ(sent.size(), lists + 2);
  EXPECT_EQ(Texts(sent[lists].fields),
            (QStringList{QStringLiteral("action=delete"), QStringLiteral("token=tok-1"), QStringLiteral("id=12")}));
  EXPECT_EQ(Texts(sent[lists + 1].fields), (QStringList{QStringLiteral("action=list"), QStringLiteral("token=tok-1")}));
  EXPECT_EQ(Sell().TradingStatusLabel->text(), QStringLiteral("Plate deleted"));
  EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(TradingWindowTest, DeletingThePlateBeingEditedResetsTheForm) {
  const struct {
    int editRow;
    int deleteRow;
    qint32 editIdAfter;
  } cases[] = {{0, 0, 0}, {0, 1, 11}};
  for (const auto& c : cases) {
    form.reset();
    StartVerified();
    Click(MyPlates().plateRows()[c.editRow]->editButton());
    Trading().ToggleMyPlatesSection();  // rows are clicked where they can be seen
    ASSERT_TRUE(ListSettled());
    fake.scriptSequence(kManage, {{200, "OK|Deleted"}, {200, ThreePlates()}});
    Click(MyPlates().plateRows()[c.deleteRow]->deleteButton());
    platform.pendingAnswers.back()(true);
    ASSERT_TRUE(WaitFor([&] { return Sell().TradingStatusLabel->text() == QStringLiteral("Deleted"); }));
    ASSERT_TRUE(ListSettled());
    EXPECT_EQ(Sell().editId(), c.editIdAfter) << c.deleteRow;
    EXPECT_EQ(Sell().TradingPlateEdit->text().isEmpty(), c.editIdAfter == 0) << c.deleteRow;
    fake.script(kManage, {200, ThreePlates()});
  }
}

TEST_F(TradingWindowTest, DeleteRepliesOtherThanOkAreShown) {
  StartVerified();
  const struct {
    const char* what;
    FakeService::Reply reply;
    QString message;
  } cases[] = {
      {"refused", {200, "ERROR|Not your plate"}, QStringLiteral("Not your plate")},
      {"an error page, whatever its status", {500, "<html>oops</html>"}, QStringLiteral("Unexpected server reply.")},
      {"lower-case prefix", {200, "ok|Deleted"}, QStringLiteral("Unexpected server reply.")},
  };
  for (const auto& c : cases) {
    fake.script(kManage, c.reply);
    platform.messages.clear();
    Click(MyPlates().plateRows()[0]->deleteButton());
    platform.pendingAnswers.back()(true);
    ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); })) << c.what;
    EXPECT_EQ(platform.messages, QStringList{c.message}) << c.what;
    EXPECT_EQ(MyPlates().plateRows().size(), 2) << c.what;
  }
}

TEST_F(TradingWindowTest, ADeleteThatGetsNoAnswerSaysSo) {
  StartVerified(ThreePlates(), 0.05);  // the delete's 60 s become 3 s
  const size_t lists = fake.count(kManage);
  fake.script(kManage, {200, "OK|too late", 8000});
  Click(MyPlates().plateRows()[0]->deleteButton());
  platform.pendingAnswers.back()(true);
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  ASSERT_EQ(platform.messages.size(), 1);
  EXPECT_TRUE(platform.messages[0].startsWith(QStringLiteral("Unable to delete plate:\r\n")))
      << platform.messages[0].toStdString();
  EXPECT_TRUE(platform.messages[0].contains(QStringLiteral("timed out"), Qt::CaseInsensitive))
      << platform.messages[0].toStdString();
  EXPECT_EQ(MyPlates().plateRows().size(), 2);
  EXPECT_EQ(fake.count(kManage), lists + 1);  // no reload
}

TEST_F(TradingWindowTest, NoConnectionWhenLoadingIsShownOnTheCard) {
  StartVerified(ThreePlates(), 0.05);  // the probe gives up after 175 ms
  fake.script("", {200, "", 3000});
  Trading().LoadMyTraderPlates();
  ASSERT_TRUE(ListSettled());
  EXPECT_EQ(MyPlates().TradingMyPlatesStatus->text(), QStringLiteral("No internet connection."));
  EXPECT_EQ(platform.messages,
            QStringList{QStringLiteral("No internet connection.\r\nPlease check your connection and try again.")});
  EXPECT_EQ(MyPlates().plateRows().size(), 2);
}

TEST_F(TradingWindowTest, RowsNeverReachOverTheCardsBottomEdge) {
  const QByteArray three =
      "<plates><plate id=\"1\" vrm=\"A 1\"/><plate id=\"2\" vrm=\"B 2\"/><plate id=\"3\" vrm=\"C 3\"/></plates>";
  StartVerified(three);
  QWidget* card = MyPlates().TradingMyPlatesCard;
  const QList<TraderPlateRow*> rows = MyPlates().plateRows();
  ASSERT_EQ(rows.size(), 3);
  const struct {
    int windowHeight;
    bool thirdShown;
  } cases[] = {{566, false}, {600, true}, {700, true}};  // hidden, cut, whole
  for (const auto& c : cases) {
    form->resize(394, c.windowHeight);
    Pump(20);
    for (TraderPlateRow* row : rows) {
      if (row->isHidden()) continue;
      const QRect shown = row->mask().isEmpty() ? row->geometry() : row->mask().boundingRect().translated(row->pos());
      EXPECT_LE(shown.bottom(), card->height() - 8) << c.windowHeight << " " << row->plate().vrm.toStdString();
    }
    EXPECT_EQ(!rows[2]->isHidden(), c.thirdShown) << c.windowHeight;
  }
}

TEST_F(TradingWindowTest, EveryPlateCanBeReachedWhenMoreThanFitTheCard) {
  QByteArray five = "<plates>";
  for (int i = 1; i <= 5; ++i)
    five += "<plate id=\"" + QByteArray::number(i) + "\" vrm=\"P " + QByteArray::number(i) + "\"/>";
  StartVerified(five + "</plates>");
  QWidget* card = MyPlates().TradingMyPlatesCard;
  const QList<TraderPlateRow*> rows = MyPlates().plateRows();
  ASSERT_EQ(rows.size(), 5);
  EXPECT_TRUE(rows[4]->isHidden());
  // The wheel over the card brings the last plate up; the rows stay between the
  // title line and the card's bottom edge.
  for (int i = 0; i < 10; ++i) {
    const QPoint at = card->rect().center();
    QWheelEvent wheel(at, card->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(card, &wheel);
  }
  EXPECT_GT(MyPlates().rowsOffset(), 0);
  EXPECT_FALSE(rows[4]->isHidden());
  for (TraderPlateRow* row : rows) {
    if (row->isHidden()) continue;
    const QRect shown = row->mask().isEmpty() ? row->geometry() : row->mask().boundingRect().translated(row->pos());
    EXPECT_GE(shown.top(), 40) << row->plate().vrm.toStdString();
    EXPECT_LE(shown.bottom(), card->height() - 8) << row->plate().vrm.toStdString();
  }
  Click(rows[4]->editButton());
  EXPECT_EQ(Sell().TradingPlateEdit->text(), QStringLiteral("P 5"));
}

// The tab strip reports a click on mouse press, before the tab changes. Leaving
// the Trading tab must not load the plates; choosing it does.
TEST_F(TradingWindowTest, OnlyChoosingTheTradingTabLoadsThePlates) {
  StartVerified();
  auto* bar = form->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  size_t before = fake.count(kManage);
  for (int tab : {static_cast<int>(MainTab::Search), static_cast<int>(MainTab::Dictionary)}) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    Pump(50);
    EXPECT_EQ(form->mainTabWindow->currentIndex(), tab);
    EXPECT_EQ(fake.count(kManage), before) << "leaving for tab " << tab;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(MainTab::Trading)).center());
    ASSERT_TRUE(ListSettled());
    EXPECT_EQ(fake.count(kManage), before + 1) << "back from tab " << tab;
    ASSERT_TRUE(WaitFor([&] { return MyPlates().plateRows().size() == 2; }));
    before = fake.count(kManage);
  }
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
}

// A reply to the account that signed out is dropped: the signed-out trader's
// plates never come back onto the card, and a delete answered later is not sent.
TEST_F(TradingWindowTest, RepliesForASignedOutAccountAreDropped) {
  StartVerified();
  fake.script(kManage, {200, ThreePlates(), 600});
  auto* bar = form->findChild<QTabBar*>();
  const size_t before = fake.count(kManage);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(MainTab::Search)).center());
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(MainTab::Trading)).center());
  ASSERT_EQ(MyPlates().TradingMyPlatesStatus->text(), QStringLiteral("Loading your plates..."));
  ASSERT_TRUE(WaitFor([&] { return fake.count(kManage) == before + 1; }));
  const size_t sent = fake.count(kManage);

  // A delete asked about before the sign-out and answered after it.
  Click(MyPlates().plateRows()[0]->deleteButton());
  ASSERT_EQ(platform.pendingAnswers.size(), 1u);
  Click(Account().TradingSignOutCard);
  platform.pendingAnswers[0](true);
  Pump(900);  // the held list reply arrives meanwhile

  EXPECT_EQ(fake.count(kManage), sent);  // no delete went out
  EXPECT_TRUE(MyPlates().plateRows().isEmpty());
  EXPECT_TRUE(MyPlates().TradingMyPlatesStatus->text().isEmpty());
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(TradingWindowTest, ALongStatusIsCutAtItsEndAndReadWhole) {
  const QString message =
      QStringLiteral("The plate service is resting for maintenance tonight; please check your internet connection.");
  StartVerified("ERROR|" + message.toUtf8());
  ElidedLabel* status = MyPlates().TradingMyPlatesStatus;
  ASSERT_EQ(status->text(), message);
  const QString shown = status->shownText();
  ASSERT_LT(shown.size(), message.size());
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(message.startsWith(shown.chopped(1))) << shown.toStdString();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name), message);
  QHelpEvent hover(QEvent::ToolTip, status->rect().center(), status->mapToGlobal(status->rect().center()));
  QApplication::sendEvent(status, &hover);
  EXPECT_EQ(QToolTip::text(), message);
}
