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
}  // namespace

TEST_F(TradingWindowTest, SubmitIsRefusedUntilVerifiedAndWithoutPlateOrPrice) {
  StartUnverified();
  Sell().TradingPlateEdit->setText(QStringLiteral("AB12"));
  Sell().TradingPriceEdit->setText(QStringLiteral("100"));
  Sell().TradingSubmitClick();
  EXPECT_EQ(platform.messages, QStringList{QStringLiteral("Verify your trader account first.")});
  form.reset();

  StartVerified();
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
    Sell().TradingPlateEdit->setText(c.plate);
    Sell().TradingPriceEdit->setText(c.price);
    Sell().TradingSubmitClick();
    EXPECT_EQ(platform.messages, QStringList{c.message}) << c.plate.toStdString() << "/" << c.price.toStdString();
  }
  EXPECT_EQ(fake.count(kSubmit), 0u);
}

TEST_F(TradingWindowTest, ANewListingSendsFiveFieldsAndResetsTheFormOnSuccess) {
  StartVerified();
  fake.script(kSubmit, {200, "OK|Plate listed\r\n", 300});
  Click(Sell().TradingTitle);  // open the sell section
  ASSERT_TRUE(Sell().TradingPlateEdit->isVisible());
  Sell().TradingPlateEdit->setFocus();
  QTest::keyClicks(Sell().TradingPlateEdit, QStringLiteral("r0se abcd"));
  EXPECT_EQ(Sell().TradingPlateEdit->text(), QStringLiteral("R0SE ABC"));  // upper case as typed, 8 at most
  QTest::keyClicks(Sell().TradingKeywordEdit, QStringLiteral("rose"));
  EXPECT_EQ(Sell().TradingKeywordEdit->text(), QStringLiteral("ROSE"));
  Sell().TradingPlateEdit->setText(QStringLiteral(" r0 se "));
  Sell().TradingPriceEdit->setText(QStringLiteral(" lots "));
  Sell().TradingUrlEdit->setText(QString());
  Sell().TradingStatusLabel->setText(QStringLiteral("old news"));
  Click(Sell().TradingSubmitCard);
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Submitting..."));
  // The old status goes once the service has answered the probe.
  EXPECT_TRUE(WaitFor([&] { return Sell().TradingStatusLabel->text().isEmpty(); }));
  ASSERT_TRUE(OverlayHidden());
  ASSERT_TRUE(ListSettled());

  const auto sent = fake.requests(kSubmit);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Texts(sent[0].fields),
            FiveFields(QStringLiteral("R0 SE"), QStringLiteral("lots"), QStringLiteral("ROSE"), QString()));
  EXPECT_EQ(Sell().TradingStatusLabel->text(), QStringLiteral("Plate listed"));
  for (QLineEdit* f :
       {Sell().TradingPlateEdit, Sell().TradingPriceEdit, Sell().TradingKeywordEdit, Sell().TradingUrlEdit}) {
    EXPECT_TRUE(f->text().isEmpty()) << f->objectName().toStdString();
  }
  EXPECT_EQ(fake.count(kManage), 3u);  // the list reloads
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading..."));
  EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(TradingWindowTest, EditThenSaveSendsSevenFieldsAndResetsTheForm) {
  StartVerified();
  fake.script(kManage, {200, "OK|Changes saved"});
  Click(MyPlates().plateRows()[0]->editButton());
  Sell().TradingPriceEdit->setText(QStringLiteral("2750"));
  fake.scriptSequence(kManage, {{200, "OK|Changes saved"}, {200, ThreePlates()}});
  Click(Sell().TradingSubmitCard);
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
  EXPECT_EQ(Sell().editId(), 0);
  EXPECT_EQ(CardCaption(Sell().TradingSubmitCard)->text(), QStringLiteral("SUBMIT PLATE"));
  EXPECT_TRUE(Sell().TradingPlateEdit->text().isEmpty());
  EXPECT_EQ(Sell().TradingStatusLabel->text(), QStringLiteral("Changes saved"));
}

TEST_F(TradingWindowTest, AFailedSubmissionKeepsTheFormAndTheListingBeingEdited) {
  StartVerified();
  Click(MyPlates().plateRows()[1]->editButton());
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
    Click(Sell().TradingSubmitCard);
    ASSERT_TRUE(OverlayHidden()) << c.what;
    EXPECT_EQ(platform.messages, QStringList{c.message}) << c.what;
    EXPECT_EQ(Sell().editId(), 12) << c.what;
    EXPECT_EQ(Sell().TradingPlateEdit->text(), QStringLiteral("KIM 1")) << c.what;
    EXPECT_EQ(CardCaption(Sell().TradingSubmitCard)->text(), QStringLiteral("SAVE CHANGES")) << c.what;
    EXPECT_TRUE(Sell().TradingStatusLabel->text().isEmpty()) << c.what;
    EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading...")) << c.what;
  }
}

TEST_F(TradingWindowTest, SectionTitlesToggleAndNeverLeaveBothOpen) {
  StartUnverified();
  EXPECT_EQ(MyPlates().TradingMyPlatesTitle->text(), QStringLiteral("\u25BC My plates"));
  EXPECT_EQ(MyPlates().TradingMyPlatesTitle->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Sell().TradingTitle->cursor().shape(), Qt::PointingHandCursor);
  // The status lies over the title's line; a click on it counts as one on the title.
  Click(MyPlates().TradingMyPlatesStatus);
  EXPECT_EQ(MyPlates().TradingMyPlatesTitle->text(), QStringLiteral("\u25B6 My plates"));
  Click(MyPlates().TradingMyPlatesStatus);
  EXPECT_EQ(MyPlates().TradingMyPlatesTitle->text(), QStringLiteral("\u25BC My plates"));
  // Unverified: "My plates" opens and closes without loading; "Sell" does nothing.
  Click(MyPlates().TradingMyPlatesTitle);
  EXPECT_EQ(MyPlates().TradingMyPlatesTitle->text(), QStringLiteral("\u25B6 My plates"));
  EXPECT_EQ(MyPlates().TradingMyPlatesCard->height(), 46);
  Click(MyPlates().TradingMyPlatesTitle);
  EXPECT_TRUE(Trading().sections().FTradingMyPlatesExpanded);
  Trading().ToggleSellSection();
  EXPECT_FALSE(Trading().sections().FTradingSubmitExpanded);
  Pump();
  EXPECT_EQ(fake.count(kManage), 0u);
  form.reset();

  StartVerified();
  const size_t loads = fake.count(kManage);
  Click(Sell().TradingTitle);
  EXPECT_TRUE(Trading().sections().FTradingSubmitExpanded);
  EXPECT_FALSE(Trading().sections().FTradingMyPlatesExpanded);
  EXPECT_EQ(Sell().TradingTitle->text(), QStringLiteral("\u25BC Sell your registration"));
  EXPECT_TRUE(Sell().TradingSubmitCard->isVisible());
  EXPECT_FALSE(MyPlates().plateRows()[0]->isVisible());
  EXPECT_EQ(Sell().TradingSubmitSection->height(), 340);
  EXPECT_EQ(Sell().TradingIntroCard->height(), 330);

  // Opening "My plates" closes the sell section and reloads the list; closing loads nothing.
  Click(MyPlates().TradingMyPlatesTitle);
  EXPECT_TRUE(Trading().sections().FTradingMyPlatesExpanded);
  EXPECT_FALSE(Trading().sections().FTradingSubmitExpanded);
  EXPECT_FALSE(Sell().TradingSubmitCard->isVisible());
  EXPECT_EQ(Sell().TradingSubmitSection->height(), 46);
  ASSERT_TRUE(ListSettled());
  EXPECT_EQ(fake.count(kManage), loads + 1);
  EXPECT_TRUE(MyPlates().plateRows()[0]->isVisible());
  Click(MyPlates().TradingMyPlatesTitle);
  EXPECT_FALSE(MyPlates().plateRows()[0]->isVisible());
  Pump();
  EXPECT_EQ(fake.count(kManage), loads + 1);
  EXPECT_FALSE(Trading().sections().FTradingMyPlatesExpanded && Trading().sections().FTradingSubmitExpanded);
}

TEST_F(TradingWindowTest, RowsBuiltWhileMyPlatesIsClosedStayHidden) {
  StartVerified();
  Click(Sell().TradingTitle);
  fake.script(kManage, {200, ThreePlates()});
  Trading().LoadMyTraderPlates();
  ASSERT_TRUE(ListSettled());
  ASSERT_EQ(MyPlates().plateRows().size(), 2);
  for (TraderPlateRow* row : MyPlates().plateRows()) EXPECT_TRUE(row->isHidden());
  Click(MyPlates().TradingMyPlatesTitle);
  ASSERT_TRUE(ListSettled());
  for (TraderPlateRow* row : MyPlates().plateRows()) EXPECT_FALSE(row->isHidden());
}

TEST_F(TradingWindowTest, ThePageAppliesTheLayoutToItsControls) {
  StartVerified();
  const struct { int width, height; } sizes[] = {{394, 566}, {819, 700}, {1000, 700}};
  for (const auto& s : sizes) {
    form->resize(s.width, s.height);
    Pump(20);
    QWidget* scroll = Trading().TradingScroll;
    ASSERT_EQ(scroll->size(), Trading().size());
    const auto l = ComputeTradingLayout(scroll->width(), scroll->height(), true, Trading().sections());
    ASSERT_TRUE(l.has_value());
    const auto px = [](const QRectF& r) {
      return QRect(qRound(r.x()), qRound(r.y()), qRound(r.width()), qRound(r.height()));
    };
    EXPECT_EQ(Account().TradingAccountCard->geometry(), px(l->accountCard)) << s.width;
    EXPECT_EQ(MyPlates().TradingMyPlatesCard->geometry(), px(l->myPlatesCard)) << s.width;
    EXPECT_EQ(Sell().TradingSubmitSection->geometry(), px(l->submitSection)) << s.width;
    EXPECT_EQ(Sell().TradingIntroCard->geometry(), px(l->introCard)) << s.width;
    EXPECT_EQ(Account().TradingAccountStatusLabel->x(), 52) << s.width;
    EXPECT_EQ(Account().TradingPhoneEdit->x(), qRound(l->accountRight.x)) << s.width;
    EXPECT_EQ(Sell().TradingPriceEdit->geometry(), QRect(qRound(l->price.x), 66, qRound(l->price.width), 34))
        << s.width;
    EXPECT_EQ(MyPlates().TradingMyPlatesStatus->x(), qRound(l->myPlatesStatus.x)) << s.width;
    EXPECT_EQ(Trading().TradingScroll->content()->height(), qRound(l->contentHeight)) << s.width;
  }
  EXPECT_EQ(Sell().TradingSubmitSection->x(), 408);  // 407.6 at 1000 wide
}

TEST_F(TradingWindowTest, TheTabScrollsByWheelAndByDraggingACardWithoutScrollBars) {
  StartVerified();
  Click(Sell().TradingTitle);  // the tab is now taller than the window
  TradingScrollArea* scroll = Trading().TradingScroll;
  EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  scroll->scrollTo(0);

  QWidget* card = Account().TradingAccountCard;
  const QPoint start(card->width() / 2, 150 - 2);  // the card's background between the fields
  QTest::mousePress(card, Qt::LeftButton, {}, start);
  for (int dy = 10; dy <= 80; dy += 10) {
    const QPointF local(start.x(), start.y() - dy);
    QMouseEvent move(QEvent::MouseMove, local, card->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(card, &move);
  }
  QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(start.x(), start.y() - 80));
  EXPECT_GE(scroll->scrollY(), 60);

  scroll->scrollTo(0);
  const QPointF at(20, 20);
  QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(scroll->viewport(), &wheel);
  EXPECT_GT(scroll->scrollY(), 0);
}
