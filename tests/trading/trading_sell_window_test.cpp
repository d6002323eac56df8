#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "tests/trading/trading_fixture.h"
#include "trading/trading_layout.h"

namespace {
QStringList FiveFields(const QString& plate, const QString& price, const QString& keyword, const QString& url) {
  return {QStringLiteral("token=tok-1"), QStringLiteral("plate=") + plate, QStringLiteral("price=") + price,
          QStringLiteral("keyword=") + keyword, QStringLiteral("url=") + url};
}

constexpr const char* kSellFields[] = {"TradingPlateEdit", "TradingPriceEdit", "TradingKeywordEdit", "TradingUrlEdit"};
}  // namespace

TEST_F(TradingWindowTest, SubmitIsRefusedUntilVerifiedAndWithoutPlateOrPrice) {
  // Unverified, the sell section is hidden; a click that reaches its button
  // anyway is refused.
  StartUnverified();
  ASSERT_FALSE(Shown("TradingSubmitSection"));
  Press("TradingSubmitCard");
  EXPECT_EQ(platform.messages, QStringList{QStringLiteral("Verify your trader account first.")});
  form.reset();

  StartVerified();
  Press("TradingTitle");  // open the sell section
  const struct {
    QString plate, price, message;
  } cases[] = {
      {QString(), QStringLiteral("100"), QStringLiteral("Enter the registration.")},
      {QStringLiteral("  "), QStringLiteral("100"), QStringLiteral("Enter the registration.")},
      {QStringLiteral("AB12"), QString(), QStringLiteral("Enter the asking price.")},
      {QStringLiteral("AB12"), QStringLiteral(" \t"), QStringLiteral("Enter the asking price.")},
  };
  for (const auto& c : cases) {
    platform.messages.clear();
    Type("TradingPlateEdit", c.plate);
    Paste("TradingPriceEdit", c.price);
    ASSERT_EQ(FieldText("TradingPlateEdit"), c.plate);
    ASSERT_EQ(FieldText("TradingPriceEdit"), c.price);
    Press("TradingSubmitCard");
    EXPECT_EQ(platform.messages, QStringList{c.message}) << c.plate.toStdString() << "/" << c.price.toStdString();
  }
  EXPECT_EQ(fake.count(kSubmit), 0u);
}

TEST_F(TradingWindowTest, ANewListingSendsFiveFieldsAndResetsTheFormOnSuccess) {
  StartVerified();
  fake.scriptSequence(kSubmit, {{200, "OK|First listed"}, {200, "OK|Plate listed\r\n", 300}});
  Press("TradingTitle");  // open the sell section
  ASSERT_TRUE(Shown("TradingPlateEdit"));
  Type("TradingPlateEdit", QStringLiteral("r0se abcd"));
  EXPECT_EQ(FieldText("TradingPlateEdit"), QStringLiteral("R0SE ABC"));  // upper case as typed, 8 at most
  Type("TradingKeywordEdit", QStringLiteral("rose"));
  EXPECT_EQ(FieldText("TradingKeywordEdit"), QStringLiteral("ROSE"));
  Type("TradingPriceEdit", QStringLiteral("100"));
  Press("TradingSubmitCard");
  ASSERT_TRUE(WaitFor([&] { return TextOf("TradingStatusLabel") == QStringLiteral("First listed"); }));
  ASSERT_TRUE(OverlayHidden());
  ASSERT_TRUE(ListSettled());
  EXPECT_EQ(Texts(fake.requests(kSubmit).at(0).fields),
            FiveFields(QStringLiteral("R0SE ABC"), QStringLiteral("100"), QStringLiteral("ROSE"), QString()));

  // The next listing: values trimmed and upper-cased as they are sent.
  Type("TradingPlateEdit", QStringLiteral(" r0 se "));
  Type("TradingPriceEdit", QStringLiteral(" lots "));
  Type("TradingKeywordEdit", QStringLiteral("rose"));
  Press("TradingSubmitCard");
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Submitting..."));
  // The previous status goes once the service has answered the probe.
  EXPECT_TRUE(WaitFor([&] { return TextOf("TradingStatusLabel").isEmpty(); }));
  ASSERT_TRUE(OverlayHidden());
  ASSERT_TRUE(ListSettled());

  const auto sent = fake.requests(kSubmit);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Texts(sent[1].fields),
            FiveFields(QStringLiteral("R0 SE"), QStringLiteral("lots"), QStringLiteral("ROSE"), QString()));
  EXPECT_EQ(TextOf("TradingStatusLabel"), QStringLiteral("Plate listed"));
  for (const char* f : kSellFields) EXPECT_TRUE(FieldText(f).isEmpty()) << f;
  EXPECT_EQ(fake.count(kManage), 4u);  // the list reloads after each
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading..."));
  EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(TradingWindowTest, EditThenSaveSendsSevenFieldsAndResetsTheForm) {
  StartVerified();
  EditRow(0);
  Type("TradingPriceEdit", QStringLiteral("2750"));
  fake.scriptSequence(kManage, {{200, "OK|Changes saved"}, {200, ThreePlates()}});
  Press("TradingSubmitCard");
  ASSERT_TRUE(OverlayHidden());
  ASSERT_TRUE(ListSettled());

  EXPECT_EQ(fake.count(kSubmit), 0u);
  const auto sent = fake.requests(kManage);
  ASSERT_EQ(sent.size(), 4u);
  QStringList seven = FiveFields(QStringLiteral("R0 SE"), QStringLiteral("2750"), QStringLiteral("ROSE"),
                                 QStringLiteral("https://t.example/11"));
  seven << QStringLiteral("action=update") << QStringLiteral("id=11");
  EXPECT_EQ(Texts(sent[2].fields), seven);
  EXPECT_EQ(Texts(sent[3].fields), (QStringList{QStringLiteral("action=list"), QStringLiteral("token=tok-1")}));
  EXPECT_EQ(CaptionOf("TradingSubmitCard"), QStringLiteral("SUBMIT PLATE"));
  EXPECT_TRUE(FieldText("TradingPlateEdit").isEmpty());
  EXPECT_EQ(TextOf("TradingStatusLabel"), QStringLiteral("Changes saved"));

  // The form is a new listing again: the next one goes to the submit script.
  fake.script(kSubmit, {200, "OK|Plate listed"});
  Type("TradingPlateEdit", QStringLiteral("AB12"));
  Type("TradingPriceEdit", QStringLiteral("100"));
  Press("TradingSubmitCard");
  ASSERT_TRUE(OverlayHidden());
  ASSERT_TRUE(ListSettled());
  ASSERT_EQ(fake.count(kSubmit), 1u);
  EXPECT_EQ(Texts(fake.requests(kSubmit)[0].fields),
            FiveFields(QStringLiteral("AB12"), QStringLiteral("100"), QString(), QString()));
}

TEST_F(TradingWindowTest, AFailedSubmissionKeepsTheFormAndTheListingBeingEdited) {
  StartVerified();
  EditRow(1);
  const struct {
    const char* what;
    FakeService::Reply reply;
    QString message;
  } cases[] = {
      {"refused", {200, "ERROR|Price must be a number"}, QStringLiteral("Price must be a number")},
      {"unexpected", {200, "Saved."}, QStringLiteral("Unexpected server reply:\r\nSaved.")},
      {"bad status", {502, "OK|no"}, QStringLiteral("Unable to submit plate:\r\nServer returned HTTP 502")},
  };
  for (const auto& c : cases) {
    fake.script(kManage, c.reply);
    platform.messages.clear();
    Press("TradingSubmitCard");
    ASSERT_TRUE(OverlayHidden()) << c.what;
    EXPECT_EQ(platform.messages, QStringList{c.message}) << c.what;
    // Each attempt is an update of the listing taken in with "Edit".
    const auto sent = fake.requests(kManage);
    ASSERT_FALSE(sent.empty()) << c.what;
    EXPECT_EQ(Texts(sent.back().fields).mid(5), (QStringList{QStringLiteral("action=update"), QStringLiteral("id=12")}))
        << c.what;
    EXPECT_EQ(FieldText("TradingPlateEdit"), QStringLiteral("KIM 1")) << c.what;
    EXPECT_EQ(CaptionOf("TradingSubmitCard"), QStringLiteral("SAVE CHANGES")) << c.what;
    EXPECT_TRUE(TextOf("TradingStatusLabel").isEmpty()) << c.what;
    EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading...")) << c.what;
  }
}

TEST_F(TradingWindowTest, SectionTitlesToggleAndNeverLeaveBothOpen) {
  StartUnverified();
  EXPECT_EQ(TextOf("TradingMyPlatesTitle"), QStringLiteral("\u25BC My plates"));
  EXPECT_EQ(On("TradingMyPlatesTitle")->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(On("TradingTitle")->cursor().shape(), Qt::PointingHandCursor);
  // The status lies over the title's line; a click on it counts as one on the title.
  Press("TradingMyPlatesStatus");
  EXPECT_EQ(TextOf("TradingMyPlatesTitle"), QStringLiteral("\u25B6 My plates"));
  Press("TradingMyPlatesStatus");
  EXPECT_EQ(TextOf("TradingMyPlatesTitle"), QStringLiteral("\u25BC My plates"));
  // Unverified: "My plates" opens and closes without loading; "Sell" is hidden,
  // and a click that reaches its title anyway does nothing.
  Press("TradingMyPlatesTitle");
  EXPECT_EQ(TextOf("TradingMyPlatesTitle"), QStringLiteral("\u25B6 My plates"));
  EXPECT_EQ(On("TradingMyPlatesCard")->height(), 46);
  Press("TradingMyPlatesTitle");
  EXPECT_TRUE(Trading().sections().FTradingMyPlatesExpanded);
  ASSERT_FALSE(Shown("TradingTitle"));
  Press("TradingTitle");
  EXPECT_FALSE(Trading().sections().FTradingSubmitExpanded);
  EXPECT_TRUE(Trading().sections().FTradingMyPlatesExpanded);
  Pump();
  EXPECT_EQ(fake.count(kManage), 0u);
  form.reset();

  StartVerified();
  const size_t loads = fake.count(kManage);
  Press("TradingTitle");
  EXPECT_TRUE(Trading().sections().FTradingSubmitExpanded);
  EXPECT_FALSE(Trading().sections().FTradingMyPlatesExpanded);
  EXPECT_EQ(TextOf("TradingTitle"), QStringLiteral("\u25BC Sell your registration"));
  EXPECT_TRUE(Shown("TradingSubmitCard"));
  EXPECT_FALSE(Rows()[0]->isVisible());
  EXPECT_EQ(On("TradingSubmitSection")->height(), 340);
  EXPECT_EQ(On("TradingIntroCard")->height(), 330);

  // Opening "My plates" closes the sell section and reloads the list; closing loads nothing.
  Press("TradingMyPlatesTitle");
  EXPECT_TRUE(Trading().sections().FTradingMyPlatesExpanded);
  EXPECT_FALSE(Trading().sections().FTradingSubmitExpanded);
  EXPECT_FALSE(Shown("TradingSubmitCard"));
  EXPECT_EQ(On("TradingSubmitSection")->height(), 46);
  ASSERT_TRUE(ListSettled());
  EXPECT_EQ(fake.count(kManage), loads + 1);
  ASSERT_TRUE(WaitFor([&] { return Rows().size() == 2; }));
  EXPECT_TRUE(Rows()[0]->isVisible());
  Press("TradingMyPlatesTitle");
  EXPECT_FALSE(Rows()[0]->isVisible());
  Pump();
  EXPECT_EQ(fake.count(kManage), loads + 1);
  EXPECT_FALSE(Trading().sections().FTradingMyPlatesExpanded && Trading().sections().FTradingSubmitExpanded);
}

TEST_F(TradingWindowTest, RowsBuiltWhileMyPlatesIsClosedStayHidden) {
  StartVerified();
  Press("TradingTitle");
  fake.script(kManage, {200, ThreePlates()});
  ReturnToTrading();
  ASSERT_TRUE(ListSettled());
  ASSERT_TRUE(WaitFor([&] { return Rows().size() == 2; }));
  for (TraderPlateRow* row : Rows()) EXPECT_TRUE(row->isHidden());
  Press("TradingMyPlatesTitle");
  ASSERT_TRUE(ListSettled());
  for (TraderPlateRow* row : Rows()) EXPECT_FALSE(row->isHidden());
}

TEST_F(TradingWindowTest, ThePageAppliesTheLayoutToItsControls) {
  StartVerified();
  const struct {
    int width, height;
  } sizes[] = {{394, 566}, {819, 700}, {1000, 700}};
  auto* scroll = On<TradingScrollArea>("TradingScroll");
  ASSERT_NE(scroll, nullptr);
  for (const auto& s : sizes) {
    form->resize(s.width, s.height);
    Pump(20);
    ASSERT_EQ(scroll->size(), Trading().size());
    const auto l = ComputeTradingLayout(scroll->width(), scroll->height(), true, Trading().sections());
    ASSERT_TRUE(l.has_value());
    const auto px = [](const QRectF& r) {
      return QRect(qRound(r.x()), qRound(r.y()), qRound(r.width()), qRound(r.height()));
    };
    EXPECT_EQ(On("TradingAccountCard")->geometry(), px(l->accountCard)) << s.width;
    EXPECT_EQ(On("TradingMyPlatesCard")->geometry(), px(l->myPlatesCard)) << s.width;
    EXPECT_EQ(On("TradingSubmitSection")->geometry(), px(l->submitSection)) << s.width;
    EXPECT_EQ(On("TradingIntroCard")->geometry(), px(l->introCard)) << s.width;
    EXPECT_EQ(On("TradingAccountStatusLabel")->x(), 52) << s.width;
    EXPECT_EQ(On("TradingPhoneEdit")->x(), qRound(l->accountRight.x)) << s.width;
    EXPECT_EQ(On("TradingPriceEdit")->geometry(), QRect(qRound(l->price.x), 66, qRound(l->price.width), 34))
        << s.width;
    EXPECT_EQ(On("TradingMyPlatesStatus")->x(), qRound(l->myPlatesStatus.x)) << s.width;
    EXPECT_EQ(scroll->content()->height(), qRound(l->contentHeight)) << s.width;
  }
  EXPECT_EQ(On("TradingSubmitSection")->x(), 408);  // 407.6 at 1000 wide
}

TEST_F(TradingWindowTest, TheTabScrollsByWheelAndByDraggingACardWithoutScrollBars) {
  StartVerified();
  Press("TradingTitle");  // the tab is now taller than the window
  auto* scroll = On<TradingScrollArea>("TradingScroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  const auto wheel = [scroll](int dy) {
    const QPointF at(20, 20);
    QWheelEvent event(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll->viewport(), &event);
  };
  ASSERT_EQ(scroll->scrollY(), 0);

  QWidget* card = On("TradingAccountCard");
  const QPoint start(card->width() / 2, 150 - 2);  // the card's background between the fields
  QTest::mousePress(card, Qt::LeftButton, {}, start);
  for (int dy = 10; dy <= 80; dy += 10) {
    const QPointF local(start.x(), start.y() - dy);
    QMouseEvent move(QEvent::MouseMove, local, card->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(card, &move);
  }
  QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(start.x(), start.y() - 80));
  EXPECT_GE(scroll->scrollY(), 60);

  // The wheel scrolls back to the top and down again.
  for (int i = 0; i < 10 && scroll->scrollY() > 0; ++i) wheel(120);
  ASSERT_EQ(scroll->scrollY(), 0);
  wheel(-120);
  EXPECT_GT(scroll->scrollY(), 0);
}
