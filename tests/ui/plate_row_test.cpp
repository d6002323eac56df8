#include "ui/plate_row.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "ui/plate_list.h"

namespace {
QPixmap icon(int w, int h) {
  QPixmap pm(w, h);
  pm.fill(Qt::blue);
  return pm;
}
}  // namespace

TEST(ResultRow, HolderWidthFollowsTheRowWidth) {
  const struct {
    double row;
    double holder;
  } cases[] = {{0, 126}, {-5, 126}, {250, 96}, {282, 96}, {300, 102}, {350, 119}, {371, 126}, {390, 126}};
  for (const auto& c : cases) EXPECT_NEAR(ResultHolderWidth(c.row), c.holder, 1e-9) << c.row;

  ResultRow row;
  row.resize(300, 52);
  row.applyTemplate();
  BuildResultRightHolder(&row, QStringLiteral("£1.00"), QString());
  EXPECT_NEAR(row.elementRect(QStringLiteral("ResultRightHolder")).width(), 102, 1e-9);
}

TEST(ResultRow, BuildingTwiceLeavesOneHolderAndHidesTemplateParts) {
  ResultRow row;
  row.resize(390, 52);
  row.setBitmap(icon(32, 16));
  row.applyTemplate();
  EXPECT_TRUE(row.element(QStringLiteral("icon"))->visible);
  BuildResultRightHolder(&row, QStringLiteral("£1"), QStringLiteral("£2"));
  BuildResultRightHolder(&row, QStringLiteral("£3"), QString());
  EXPECT_EQ(row.elements().countNamed(QStringLiteral("ResultRightHolder")), 1);
  for (const char* name : {"priceLayout", "pricel", "priceh", "icon"}) {
    EXPECT_FALSE(row.element(QLatin1String(name))->visible) << name;
  }
  EXPECT_EQ(row.styleData(QStringLiteral("pricel.Text")).toString(), QString());
  EXPECT_EQ(row.element(QStringLiteral("bgplate"))->margins.right(), 3);
  EXPECT_EQ(row.element(QStringLiteral("ResultPriceHigh")), nullptr);
  EXPECT_EQ(row.element(QStringLiteral("ResultPriceLow"))->align, RowElement::Align::Client);
}

TEST(ResultRow, OneOrTwoPriceLines) {
  ResultRow row;
  row.resize(390, 52);
  row.setBitmap(icon(39, 16));
  BuildResultRightHolder(&row, QStringLiteral("£250.00"), QStringLiteral("£899.99"));
  const RowElement* low = row.element(QStringLiteral("ResultPriceLow"));
  const RowElement* high = row.element(QStringLiteral("ResultPriceHigh"));
  ASSERT_TRUE(low && high);
  EXPECT_EQ(low->fontSize, 13);
  EXPECT_EQ(low->color, 0xFF52D273u);
  EXPECT_EQ(low->align, RowElement::Align::Top);
  EXPECT_EQ(row.elementRect(QStringLiteral("ResultPriceLow")).height(), 20);
  EXPECT_EQ(high->fontSize, 11);
  EXPECT_EQ(high->color, 0xFFFF0000u);
  EXPECT_EQ(row.textOf(*high), QStringLiteral("£899.99"));
  EXPECT_EQ(row.data().highText, QStringLiteral("£899.99"));
  // The icon moved into the holder; the row's own bitmap is cleared.
  EXPECT_TRUE(row.bitmap().isNull());
  const RowElement* holder = row.element(QStringLiteral("ResultRightHolder"));
  EXPECT_FALSE(holder->children.front()->pixmap.isNull());
}

TEST(ResultRow, StyleDataAddressesElementsAndIgnoresUnknownNames) {
  ResultRow row;
  row.resize(390, 52);
  row.applyTemplate();
  row.setStyleData(QStringLiteral("bigreg"), QStringLiteral("R0SE"));
  row.setStyleData(QStringLiteral("bigreg.TextSettings.Font.Size"), 36);
  row.setStyleData(QStringLiteral("bigreg.TextSettings.Font.Family"), QStringLiteral("Tarnwick"));
  row.setStyleData(QStringLiteral("bigreg.TextSettings.FontColor"), 0xFF000000u);
  row.setStyleData(QStringLiteral("plateBackground.Width"), 90);
  row.setStyleData(QStringLiteral("nothing"), QStringLiteral("x"));
  row.setStyleData(QStringLiteral("mark.No.Such.Path"), 1);
  EXPECT_EQ(row.styleData(QStringLiteral("bigreg.Text")).toString(), QStringLiteral("R0SE"));
  EXPECT_EQ(row.element(QStringLiteral("bigreg"))->fontSize, 36);
  EXPECT_EQ(row.element(QStringLiteral("bigreg"))->family, QStringLiteral("Tarnwick"));
  EXPECT_EQ(row.elementRect(QStringLiteral("plateBackground")).width(), 90);
  EXPECT_FALSE(row.styleData(QStringLiteral("nothing.Text")).isValid());
  EXPECT_EQ(row.styleData(QStringLiteral("mark.Text")).toString(), QString());  // the plate value starts empty
  EXPECT_EQ(row.data().plateText, QStringLiteral("R0SE"));                      // the style data writes the value
}

TEST(ResultRow, PressesAnywhereReachTheRowItself) {
  PlateList list(nullptr, QStringLiteral("ListBox1"));
  list.resize(390, 300);
  auto* row = new ResultRow;
  row->setRowHeight(52);
  list.addRow(row);
  row->setBitmap(icon(32, 16));
  BuildResultRightHolder(row, QStringLiteral("£1"), QStringLiteral("£2"));
  AddMirrorBadge(row);
  list.show();
  int presses = 0;
  QObject::connect(row, &ResultRow::pressed, row, [&](ResultRow* r, QPointF) { presses += r == row; });
  for (const char* part : {"ResultPriceLow", "ResultRightHolder", "bigreg", "MirrorBadge"}) {
    const QPoint at = row->elementRect(QLatin1String(part)).center().toPoint();
    EXPECT_EQ(row->childAt(at), nullptr) << part;  // no child widget in the way
    QTest::mousePress(row, Qt::LeftButton, {}, at);
    QTest::mouseRelease(row, Qt::LeftButton, {}, at);
  }
  EXPECT_EQ(presses, 4);
  EXPECT_EQ(row->element(QStringLiteral("MirrorBadge"))->hint, QStringLiteral("Reads in reverse"));
  EXPECT_EQ(row->elementRect(QStringLiteral("MirrorBadge")), QRectF(139, 3, 18, 12));
}

TEST(ResultRow, FindAncestorOfClassMatchesTheExactClass) {
  QWidget top;
  auto* row = new ResultRow(&top);
  auto* inner = new QWidget(row);
  auto* label = new QLabel(inner);
  EXPECT_EQ(FindAncestorOfClass(label, &ResultRow::staticMetaObject), row);
  EXPECT_EQ(FindAncestorOfClass(row, &ResultRow::staticMetaObject), nullptr);  // not the object itself
  EXPECT_EQ(FindAncestorOfClass(label, &QWidget::staticMetaObject), inner);    // exact class, not subclasses
  QWidget lonely;
  EXPECT_EQ(RowOfSender(&lonely), nullptr);
  EXPECT_EQ(RowOfSender(row), row);
  EXPECT_EQ(RowOfSender(label), row);
  EXPECT_EQ(RowOfSender(nullptr), nullptr);
  BuildResultRightHolder(nullptr, QString(), QString());  // absent row: nothing happens
}

TEST(ResultRow, TheCardIsThreeHundredNinetyWideCentredWithAFlatGoldPlate) {
  const struct {
    int rowWidth;
    double cardLeft;
    double cardWidth;
  } cases[] = {{390, 0, 390}, {1000, 305, 390}, {333, 0, 333}};
  for (const auto& c : cases) {
    ResultRow row;
    row.resize(c.rowWidth, 52);
    row.applyTemplate();
    BuildResultRightHolder(&row, QStringLiteral("£1.00"), QString());
    EXPECT_NEAR(row.elementRect(QStringLiteral("CustomItem")).left(), c.cardLeft, 1e-9) << c.rowWidth;
    EXPECT_NEAR(row.elementRect(QStringLiteral("CustomItem")).width(), c.cardWidth, 1e-9) << c.rowWidth;
    // The price holder sits on the card, at its right edge.
    EXPECT_NEAR(row.elementRect(QStringLiteral("ResultRightHolder")).right(), c.cardLeft + c.cardWidth - 7, 1e-9)
        << c.rowWidth;
  }
  // The plate is painted in one flat gold.
  ResultRow row;
  row.resize(390, 52);
  row.applyTemplate();
  const QRectF plate = row.elementRect(QStringLiteral("plateBackground"));
  const QImage image = row.grab().toImage();
  const QColor top = image.pixelColor(QPoint(static_cast<int>(plate.center().x()), static_cast<int>(plate.top()) + 3));
  const QColor bottom =
      image.pixelColor(QPoint(static_cast<int>(plate.center().x()), static_cast<int>(plate.bottom()) - 3));
  EXPECT_EQ(top, QColor(0xFF, 0xD7, 0x00));
  EXPECT_EQ(bottom, QColor(0xFF, 0xD7, 0x00));
}

TEST(PlateAccessibleText, SaysPlatePriceAndSource) {
  const auto plate = [](const char* mark, const char* text, int group, const char* low, const char* high,
                        SourceIcon icon) {
    PlateData d;
    d.mark = QString::fromUtf8(mark);
    d.plateText = QString::fromUtf8(text);
    d.groupSize = group;
    d.lowText = QString::fromUtf8(low);
    d.highText = QString::fromUtf8(high);
    d.icon = icon;
    return d;
  };
  const struct {
    PlateData plate;
    const char* said;
  } cases[] = {
      {plate("ROS 3", "ROS3", 1, "£2,600.00", "", SourceIcon::Trader),
       "ROS 3, buy it now for £2,600.00, offered by a trader"},
      {plate("_RO 5E", "_RO 5E", 24, "£411.00", "£547.00", SourceIcon::Dvla),
       "RO 5E range, 24 plates, from £411.00 to £547.00, offered by the DVLA"},
      {plate("R0SE 03", "R0SE03", 0, "£253.00", "", SourceIcon::Ebay),
       "R0SE 03, buy it now for £253.00, offered on eBay"},
      {plate("", "AB12 CDE", 0, "£1,250", "", SourceIcon::None), "AB12 CDE, buy it now for £1,250"},
      {plate("R0S E__", "R0S E__", 2, "£250.00", "£250.00", SourceIcon::Ebay),
       "R0S E range, 2 plates, from £250.00, offered on eBay"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlateAccessibleText(c.plate), QString::fromUtf8(c.said));
}
