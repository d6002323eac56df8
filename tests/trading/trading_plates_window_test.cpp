#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWheelEvent>

#include "tests/trading/trading_fixture.h"

namespace {

// The part of a row that shows: the whole row, or what its mask leaves.
QRect ShownPart(const TraderPlateRow* row) {
  return row->mask().isEmpty() ? row->geometry() : row->mask().boundingRect().translated(row->pos());
}

}  // namespace

TEST_F(TradingWindowTest, PlateRowsStandOnTheCardOneUnderAnother) {
  StartVerified();
  const auto lists = fake.requests(kManage);
  ASSERT_EQ(lists.size(), 2u);  // at creation and on selecting the tab
  for (const auto& r : lists) {
    EXPECT_EQ(Texts(r.fields), (QStringList{QStringLiteral("action=list"), QStringLiteral("token=tok-1")}));
  }
  EXPECT_EQ(PlatesStatus(), QStringLiteral("2 plate(s)"));
  const QList<TraderPlateRow*> rows = Rows();
  ASSERT_EQ(rows.size(), 2);
  QWidget* card = On("TradingMyPlatesCard");
  EXPECT_EQ(rows[0]->geometry(), QRect(14, 40, card->width() - 28, 58));
  EXPECT_EQ(rows[1]->geometry(), QRect(14, 100, card->width() - 28, 58));
  EXPECT_EQ(Control<QLabel>(rows[0], "TraderPlateTitle")->text(), QStringLiteral("R0 SE    £2500"));
  EXPECT_EQ(Control<QLabel>(rows[0], "TraderPlateStatus")->text(), QStringLiteral("Live"));
  EXPECT_EQ(Control<QLabel>(rows[1], "TraderPlateTitle")->text(), QStringLiteral("KIM 1    £999.99"));
  EXPECT_EQ(rows[1]->plate().keyword, QStringLiteral("K\tIM"));
  EXPECT_TRUE(rows[0]->isVisible());
  EXPECT_EQ(Control(rows[0], "TraderPlateEdit")->geometry(), QRect(rows[0]->width() - 138, 14, 58, 30));
  EXPECT_EQ(Control(rows[0], "TraderPlateDelete")->geometry(), QRect(rows[0]->width() - 72, 14, 64, 30));

  // Rows follow the card's width.
  form->resize(600, 700);
  Pump(20);
  EXPECT_EQ(rows[1]->width(), card->width() - 28);
  EXPECT_EQ(Control(rows[1], "TraderPlateDelete")->x(), rows[1]->width() - 72);
}

TEST_F(TradingWindowTest, PlateListRepliesThatAreNotAListLeaveTheRows) {
  StartVerified();
  const QList<TraderPlateRow*> before = Rows();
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
    ReturnToTrading();
    ASSERT_TRUE(ListSettled()) << c.what;
    EXPECT_EQ(PlatesStatus(), c.status) << c.what;
    EXPECT_EQ(platform.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
    EXPECT_EQ(Rows(), before) << c.what;
    EXPECT_TRUE(Trading().traderVerified()) << c.what;
  }
}

TEST_F(TradingWindowTest, ANotVerifiedListReplyGivesTheAccountUp) {
  StartVerified();
  fake.script(kManage, {200, "error|Token not verified"});
  ReturnToTrading();
  ASSERT_TRUE(ListSettled());
  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_TRUE(Trading().traderToken().isEmpty());
  const TraderSettings saved{QString(), QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"),
                             QStringLiteral("07700 900123")};
  EXPECT_EQ(SavedSettings(), saved);
  EXPECT_EQ(TextOf("TradingAccountStatusLabel"), QStringLiteral("Account needs verification - request a new code"));
  EXPECT_EQ(PlatesStatus(), QStringLiteral("Token not verified"));
  EXPECT_EQ(Rows().size(), 2);  // the rows stay
  EXPECT_TRUE(Shown("TradingCodeEdit"));
  EXPECT_FALSE(Shown("TradingSubmitSection"));
  EXPECT_TRUE(platform.messages.isEmpty());

  // Without a token nothing more is asked of the service: neither on coming
  // back to the tab nor on opening "My plates" again.
  const size_t asked = fake.count(kManage);
  ReturnToTrading();
  Press("TradingMyPlatesTitle");
  Press("TradingMyPlatesTitle");
  ASSERT_TRUE(Trading().sections().FTradingMyPlatesExpanded);
  Pump();
  EXPECT_EQ(fake.count(kManage), asked);
}

TEST_F(TradingWindowTest, AListAfterAByteOrderMarkIsRead) {
  StartVerified(QByteArray("\xEF\xBB\xBF\r\n") + ThreePlates());
  EXPECT_EQ(PlatesStatus(), QStringLiteral("2 plate(s)"));
  fake.script(kManage, {200, "<plates></plates>"});
  ReturnToTrading();
  ASSERT_TRUE(ListSettled());
  EXPECT_EQ(PlatesStatus(), QStringLiteral("No plates listed yet."));
  EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(TradingWindowTest, WhenLoadsOverlapTheLastReplyWins) {
  StartVerified();
  // The first load is answered late, after the second: its rows are the ones shown.
  const QByteArray one = "<plates><plate id=\"1\" vrm=\"LATE 1\"/></plates>";
  const QByteArray three =
      "<plates><plate id=\"2\" vrm=\"A 2\"/><plate id=\"3\" vrm=\"B 3\"/><plate id=\"4\" vrm=\"C 4\"/></plates>";
  fake.scriptSequence(kManage, {{200, one, 1500}, {200, three}});
  const size_t before = fake.count(kManage);
  ReturnToTrading();
  ASSERT_TRUE(WaitFor([&] { return fake.count(kManage) == before + 1; }));
  ReturnToTrading();
  ASSERT_TRUE(WaitFor([&] { return Rows().size() == 3; }));
  ASSERT_TRUE(WaitFor([&] { return Rows().size() == 1; }));
  EXPECT_EQ(Rows()[0]->plate().vrm, QStringLiteral("LATE 1"));
  EXPECT_EQ(PlatesStatus(), QStringLiteral("1 plate(s)"));
}

TEST_F(TradingWindowTest, EditTakesTheRowsOwnValuesIntoTheSellForm) {
  StartVerified();
  TraderPlateRow* kim = Rows()[1];
  EditRow(1);
  EXPECT_EQ(FieldText("TradingPlateEdit"), QStringLiteral("KIM 1"));
  EXPECT_EQ(FieldText("TradingPriceEdit"), QStringLiteral("999.99"));
  EXPECT_EQ(FieldText("TradingKeywordEdit"), QStringLiteral("K\tIM"));  // a tab in a value shifts nothing
  EXPECT_TRUE(FieldText("TradingUrlEdit").isEmpty());
  EXPECT_EQ(CaptionOf("TradingSubmitCard"), QStringLiteral("SAVE CHANGES"));
  EXPECT_EQ(TextOf("TradingStatusLabel"), QStringLiteral("Editing KIM 1"));
  EXPECT_FALSE(Trading().sections().FTradingMyPlatesExpanded);
  EXPECT_TRUE(Trading().sections().FTradingSubmitExpanded);
  EXPECT_EQ(TextOf("TradingMyPlatesTitle"), QStringLiteral("\u25B6 My plates"));
  EXPECT_EQ(TextOf("TradingTitle"), QStringLiteral("\u25BC Sell your registration"));
  EXPECT_FALSE(kim->isVisible());
  EXPECT_TRUE(Shown("TradingPlateEdit"));
  EXPECT_EQ(form->focusWidget(), On("TradingPlateEdit"));
  // One column: the view scrolls towards the sell section, as far as the content
  // goes, and the whole section is in view.
  auto* scroll = On<TradingScrollArea>("TradingScroll");
  ASSERT_NE(scroll, nullptr);
  const QWidget* sectionWidget = On("TradingSubmitSection");
  const int section = sectionWidget->y();
  const int end = scroll->content()->height() - scroll->viewport()->height();
  EXPECT_EQ(scroll->scrollY(), std::min(section, end));
  EXPECT_GT(scroll->scrollY(), 0);
  EXPECT_GE(section, scroll->scrollY());
  EXPECT_LE(section + sectionWidget->height(), scroll->scrollY() + scroll->viewport()->height());
  EXPECT_EQ(fake.count(kSubmit), 0u);
}

TEST_F(TradingWindowTest, EditInTwoColumnsDoesNotScroll) {
  StartVerified();
  form->resize(1000, 700);
  Pump(20);
  EditRow(0);
  EXPECT_EQ(FieldText("TradingPlateEdit"), QStringLiteral("R0 SE"));
  EXPECT_EQ(CaptionOf("TradingSubmitCard"), QStringLiteral("SAVE CHANGES"));
  EXPECT_EQ(On<TradingScrollArea>("TradingScroll")->scrollY(), 0);
  EXPECT_EQ(On("TradingSubmitSection")->y(), 8);
}

TEST_F(TradingWindowTest, DeleteAsksFirstAndSendsOnlyAfterYes) {
  StartVerified();
  const size_t lists = fake.count(kManage);
  DeleteRow(1);
  EXPECT_EQ(platform.questions, QStringList{QStringLiteral("Delete this plate from Tarnwick Trader?")});
  ASSERT_EQ(platform.pendingAnswers.size(), 1u);
  Pump();
  EXPECT_EQ(fake.count(kManage), lists);  // nothing before the answer

  platform.pendingAnswers[0](false);
  Pump();
  EXPECT_EQ(fake.count(kManage), lists);
  EXPECT_EQ(Rows().size(), 2);

  fake.scriptSequence(kManage, {{200, "OK|Plate deleted"}, {200, "<plates><plate id=\"11\" vrm=\"R0 SE\"/></plates>"}});
  DeleteRow(1);
  ASSERT_EQ(platform.pendingAnswers.size(), 2u);
  platform.pendingAnswers[1](true);
  ASSERT_TRUE(WaitFor([&] { return Rows().size() == 1; }));
  const auto sent = fake.requests(kManage);
  ASSERT_EQ(sent.size(), lists + 2);
  EXPECT_EQ(Texts(sent[lists].fields),
            (QStringList{QStringLiteral("action=delete"), QStringLiteral("token=tok-1"), QStringLiteral("id=12")}));
  EXPECT_EQ(Texts(sent[lists + 1].fields), (QStringList{QStringLiteral("action=list"), QStringLiteral("token=tok-1")}));
  EXPECT_EQ(TextOf("TradingStatusLabel"), QStringLiteral("Plate deleted"));
  EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(TradingWindowTest, DeletingThePlateBeingEditedResetsTheForm) {
  const struct {
    int editRow;
    int deleteRow;
    bool formReset;
  } cases[] = {{0, 0, true}, {0, 1, false}};
  for (const auto& c : cases) {
    form.reset();
    StartVerified();
    EditRow(c.editRow);
    Press("TradingMyPlatesTitle");  // rows are clicked where they can be seen
    ASSERT_TRUE(ListSettled());
    fake.scriptSequence(kManage, {{200, "OK|Deleted"}, {200, ThreePlates()}});
    DeleteRow(c.deleteRow);
    ASSERT_FALSE(platform.pendingAnswers.empty());
    platform.pendingAnswers.back()(true);
    ASSERT_TRUE(WaitFor([&] { return TextOf("TradingStatusLabel") == QStringLiteral("Deleted"); }));
    ASSERT_TRUE(ListSettled());
    // Still editing R0 SE unless that listing was the one deleted.
    EXPECT_EQ(FieldText("TradingPlateEdit"), c.formReset ? QString() : QStringLiteral("R0 SE")) << c.deleteRow;
    EXPECT_EQ(CaptionOf("TradingSubmitCard"),
              c.formReset ? QStringLiteral("SUBMIT PLATE") : QStringLiteral("SAVE CHANGES"))
        << c.deleteRow;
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
    DeleteRow(0);
    ASSERT_FALSE(platform.pendingAnswers.empty());
    platform.pendingAnswers.back()(true);
    ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); })) << c.what;
    EXPECT_EQ(platform.messages, QStringList{c.message}) << c.what;
    EXPECT_EQ(Rows().size(), 2) << c.what;
  }
}

TEST_F(TradingWindowTest, ADeleteThatGetsNoAnswerSaysSo) {
  StartVerified(ThreePlates(), 0.05);  // the delete's 60 s become 3 s
  const size_t lists = fake.count(kManage);
  fake.script(kManage, {200, "OK|too late", 8000});
  DeleteRow(0);
  ASSERT_FALSE(platform.pendingAnswers.empty());
  platform.pendingAnswers.back()(true);
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  ASSERT_EQ(platform.messages.size(), 1);
  EXPECT_TRUE(platform.messages[0].startsWith(QStringLiteral("Unable to delete plate:\r\n")))
      << platform.messages[0].toStdString();
  EXPECT_TRUE(platform.messages[0].contains(QStringLiteral("timed out"), Qt::CaseInsensitive))
      << platform.messages[0].toStdString();
  EXPECT_EQ(Rows().size(), 2);
  EXPECT_EQ(fake.count(kManage), lists + 1);  // no reload
}

TEST_F(TradingWindowTest, NoConnectionWhenLoadingIsShownOnTheCard) {
  StartVerified(ThreePlates(), 0.05);  // the probe gives up after 175 ms
  fake.script("", {200, "", 3000});
  ReturnToTrading();
  ASSERT_TRUE(ListSettled());
  EXPECT_EQ(PlatesStatus(), QStringLiteral("No internet connection."));
  EXPECT_EQ(platform.messages,
            QStringList{QStringLiteral("No internet connection.\r\nPlease check your connection and try again.")});
  EXPECT_EQ(Rows().size(), 2);
}

TEST_F(TradingWindowTest, RowsNeverReachOverTheCardsBottomEdge) {
  const QByteArray three =
      "<plates><plate id=\"1\" vrm=\"A 1\"/><plate id=\"2\" vrm=\"B 2\"/><plate id=\"3\" vrm=\"C 3\"/></plates>";
  StartVerified(three);
  QWidget* card = On("TradingMyPlatesCard");
  const QList<TraderPlateRow*> rows = Rows();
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
      EXPECT_LE(ShownPart(row).bottom(), card->height() - 8) << c.windowHeight << " " << row->plate().vrm.toStdString();
    }
    EXPECT_EQ(!rows[2]->isHidden(), c.thirdShown) << c.windowHeight;
  }
}

TEST_F(TradingWindowTest, EveryPlateCanBeReachedWhenMoreThanFitTheCard) {
  QByteArray five = "<plates>";
  for (int i = 1; i <= 5; ++i)
    five += "<plate id=\"" + QByteArray::number(i) + "\" vrm=\"P " + QByteArray::number(i) + "\"/>";
  StartVerified(five + "</plates>");
  QWidget* card = On("TradingMyPlatesCard");
  const QList<TraderPlateRow*> rows = Rows();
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
  EXPECT_LT(rows[0]->y(), 40);  // the rows moved up inside the card
  EXPECT_FALSE(rows[4]->isHidden());
  for (TraderPlateRow* row : rows) {
    if (row->isHidden()) continue;
    const QRect shown = ShownPart(row);
    EXPECT_GE(shown.top(), 40) << row->plate().vrm.toStdString();
    EXPECT_LE(shown.bottom(), card->height() - 8) << row->plate().vrm.toStdString();
  }
  ClickOn(Control(rows[4], "TraderPlateEdit"));
  EXPECT_EQ(FieldText("TradingPlateEdit"), QStringLiteral("P 5"));
}

// The tab strip reports a click on mouse press, before the tab changes. Leaving
// the Trading tab must not load the plates; choosing it does.
TEST_F(TradingWindowTest, OnlyChoosingTheTradingTabLoadsThePlates) {
  StartVerified();
  size_t before = fake.count(kManage);
  for (MainTab tab : {MainTab::Search, MainTab::Dictionary}) {
    ChooseTab(form.get(), tab);
    Pump(50);
    EXPECT_EQ(CurrentTab(form.get()), static_cast<int>(tab));
    EXPECT_EQ(fake.count(kManage), before) << "leaving for tab " << static_cast<int>(tab);
    ChooseTab(form.get(), MainTab::Trading);
    ASSERT_TRUE(ListSettled());
    EXPECT_EQ(fake.count(kManage), before + 1) << "back from tab " << static_cast<int>(tab);
    ASSERT_TRUE(WaitFor([&] { return Rows().size() == 2; }));
    before = fake.count(kManage);
  }
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
}

// A reply to the account that signed out is dropped: the signed-out trader's
// plates never come back onto the card, and a delete answered later is not sent.
TEST_F(TradingWindowTest, RepliesForASignedOutAccountAreDropped) {
  StartVerified();
  fake.script(kManage, {200, ThreePlates(), 600});
  const size_t before = fake.count(kManage);
  ReturnToTrading();
  ASSERT_EQ(PlatesStatus(), QStringLiteral("Loading your plates..."));
  ASSERT_TRUE(WaitFor([&] { return fake.count(kManage) == before + 1; }));
  const size_t sent = fake.count(kManage);

  // A delete asked about before the sign-out and answered after it.
  DeleteRow(0);
  ASSERT_EQ(platform.pendingAnswers.size(), 1u);
  Press("TradingSignOutCard");
  platform.pendingAnswers[0](true);
  Pump(900);  // the held list reply arrives meanwhile

  EXPECT_EQ(fake.count(kManage), sent);  // no delete went out
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(PlatesStatus().isEmpty());
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(TradingWindowTest, ALongStatusIsCutAtItsEndAndReadWhole) {
  const QString message =
      QStringLiteral("The plate service is resting for maintenance tonight; please check your internet connection.");
  StartVerified("ERROR|" + message.toUtf8());
  auto* status = On<ElidedLabel>("TradingMyPlatesStatus");
  ASSERT_NE(status, nullptr);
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

// The trader's plates load without the overlay; Esc on the tab stops a load:
// the status line says what it said before, the rows stay, and nothing of the
// stopped reply shows.
TEST_F(TradingWindowTest, EscStopsThePlatesLoading) {
  StartVerified();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  const QString before = PlatesStatus();
  ASSERT_EQ(Rows().size(), 2);
  fake.script(kManage, {200, "<plates/>", 1500});
  ReturnToTrading();
  ASSERT_TRUE(WaitFor([&] { return PlatesStatus() == QStringLiteral("Loading your plates..."); }));
  Key(Qt::Key_Escape);
  EXPECT_EQ(PlatesStatus(), before);
  Pump(1800);
  EXPECT_EQ(PlatesStatus(), before);
  EXPECT_EQ(Rows().size(), 2);  // the empty list that would have come never shows
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
}
