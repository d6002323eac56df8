#include "ui/tab_bar.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The font files this process has open (mapped by the font engine).
QSet<QString> MappedFontFiles() {
  QSet<QString> files;
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return files;
  static const QRegularExpression font(QStringLiteral(R"((/\S+\.(?:ttf|otf|ttc|pfb))\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const QRegularExpressionMatch m = font.match(QString::fromUtf8(line));
    if (m.hasMatch()) files.insert(m.captured(1));
  }
  return files;
}

}  // namespace

// The Search tab's magnifier sign is drawn, not looked for in other fonts: a tab
// strip with it paints with the fonts the other captions need, and its text is
// still the caption as given.
TEST(TabBarSign, TheSearchSignLoadsNoFontOfItsOwn) {
  TabWidget tabs(nullptr);
  tabs.resize(394, 120);
  tabs.addTab(new QLabel, QStringLiteral("\u25A4  Dictionary"));
  tabs.addTab(new QLabel, QStringLiteral("\u00A3  Valuation"));
  tabs.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
  tabs.grab();
  tabs.setCurrentIndex(1);
  tabs.grab();
  const QSet<QString> before = MappedFontFiles();
  ASSERT_FALSE(before.isEmpty());

  tabs.insertTab(0, new QLabel, QStringLiteral("\u2315  Search"));
  tabs.setCurrentIndex(0);
  const QImage active = tabs.grab().toImage();
  tabs.setCurrentIndex(1);
  tabs.grab();
  EXPECT_EQ(MappedFontFiles(), before);
  EXPECT_EQ(tabs.tabText(0), QStringLiteral("\u2315  Search"));

  // Something is drawn left of the caption's word: the sign.
  const QRect first = tabs.tabBar()->tabRect(0);
  const QRgb background = active.pixel(first.left() + 2, first.top() + 2);
  int marked = 0;
  for (int x = first.left() + 4; x < first.center().x() - 20; ++x) {
    for (int y = first.top() + 4; y < first.bottom() - 4; ++y) marked += active.pixel(x, y) != background;
  }
  EXPECT_GT(marked, 4);
}
