#include "app/about_box.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

#include "tests/support/form_fixture.h"

namespace {

QString SourceFile(const char* relative) {
  QFile f(QStringLiteral(TARNWICK_SOURCE_DIR "/") + QLatin1String(relative));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class AboutTest : public FormTest {
 protected:
  void StartActive(bool demoService) {
    fake.script("age_data.php", {200, AgeList(3)});
    fake.script("getcats.php", {200, "<cats/>"});
    TPlatform p = platform.make(fake.baseUrl());
    p.demoService = demoService;
    form = std::make_unique<TForm1>(p);
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->started() && !form->startupLoading(); }));
    QApplication::setActiveWindow(form.get());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  QList<QMessageBox*> Boxes() { return form->findChildren<QMessageBox*>(QStringLiteral("AboutBox")); }
  QString InformativeText() { return Boxes().isEmpty() ? QString() : Boxes().constFirst()->informativeText(); }
  void CloseBoxes() {
    for (QMessageBox* box : Boxes()) box->close();
    ASSERT_TRUE(WaitFor([&] { return Boxes().isEmpty(); }));
  }
};

TEST_F(AboutTest, TheTitleSaysDemoDataOnlyWhenTheBuiltInDemoServes) {
  StartActive(false);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarnwick"));
  form.reset();
  StartActive(true);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarnwick \u2014 demo data"));
}

TEST_F(AboutTest, F1ShowsVersionServiceLicenceAndBundledParts) {
  for (const bool demo : {false, true}) {
    StartActive(demo);
    QTest::keyClick(form.get(), Qt::Key_F1);
    ASSERT_TRUE(WaitFor([&] { return Boxes().size() == 1; })) << demo;
    QMessageBox* box = Boxes().constFirst();
    EXPECT_EQ(box->text(), QStringLiteral("Tarnwick " TARNWICK_PROJECT_VERSION));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    const QString info = InformativeText();
    EXPECT_TRUE(
        info.contains(demo ? QStringLiteral("Service: built-in demo") : QStringLiteral("Service: ") + fake.baseUrl()))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Licence: MIT"))) << info.toStdString();
    for (const BundledPart& part : BundledParts()) {
      EXPECT_TRUE(info.contains(part.name + QStringLiteral(": ") + part.licence)) << part.name.toStdString();
    }
    // The licence texts themselves, as the package carries them.
    EXPECT_EQ(box->detailedText(), SourceFile("packaging/copyright"));
    // Asked again, the same box comes forward rather than a second one.
    QTest::keyClick(box, Qt::Key_F1);
    QTest::keyClick(form.get(), Qt::Key_F1);
    Pump();
    EXPECT_EQ(Boxes().size(), 1);
    CloseBoxes();
    form.reset();
  }
}

TEST_F(AboutTest, TheTabStripsContextMenuOpensTheAboutBoxButTheWaitOverlayHoldsF1) {
  StartActive(false);
  auto* tabs = Find<QTabWidget>("mainTabWindow");
  ASSERT_NE(tabs, nullptr);
  QTabBar* bar = tabs->tabBar();
  const QPoint onStrip = bar->mapTo(form.get(), bar->tabRect(2).center());
  QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, onStrip);
  QMenu* menu = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    menu = form->findChild<QMenu*>(QStringLiteral("TabStripMenu"));
    return menu && menu->isVisible();
  }));
  ASSERT_EQ(menu->actions().size(), 1);
  QAction* about = menu->actions().constFirst();
  EXPECT_EQ(about->text(), QStringLiteral("About Tarnwick"));
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(about).center());
  ASSERT_TRUE(WaitFor([&] { return Boxes().size() == 1; }));
  EXPECT_TRUE(InformativeText().contains(fake.baseUrl()));
  // A right click did not change the tab.
  EXPECT_EQ(CurrentTab(form.get()), 0);
  CloseBoxes();

  const int share = Overlay(*form).acquire(QStringLiteral("Searching registrations..."));
  QTest::keyClick(form.get(), Qt::Key_F1);
  Pump();
  EXPECT_TRUE(Boxes().isEmpty());
  Overlay(*form).release(share, WaitOverlay::Release::ResetCaption);
}

TEST(BundledParts, AreTheListThePackagesCopyrightFileGives) {
  const QString copyright = SourceFile("packaging/copyright");
  ASSERT_FALSE(copyright.isEmpty());
  QList<BundledPart> listed;
  static const QRegularExpression line(QStringLiteral("^  - (.+): (.+)$"), QRegularExpression::MultilineOption);
  for (auto it = line.globalMatch(copyright); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    listed.append({m.captured(1), m.captured(2)});
  }
  const QList<BundledPart> parts = BundledParts();
  ASSERT_EQ(listed.size(), parts.size());
  for (qsizetype i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(listed[i].name, parts[i].name);
    EXPECT_EQ(listed[i].licence, parts[i].licence);
  }
}
