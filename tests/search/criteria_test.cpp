#include "search/criteria.h"

#include <gtest/gtest.h>

#include "service/http_client.h"

namespace {
QByteArray ageDoc(const QByteArray& attrs, int rows) {
  QByteArray doc = "<?xml version=\"1.0\"?><ages " + attrs + ">";
  for (int i = 0; i < rows; ++i) doc += "<age label=\"Row " + QByteArray::number(i) + "\" code=\"c" + QByteArray::number(i) + "\"/>";
  return doc + "</ages>";
}
}  // namespace

TEST(ParseAgeList, DefaultsSelectionAndScrollOffset) {
  const struct {
    QByteArray attrs;
    int rows;
    int current;
    int selected;
    int offset;
  } cases[] = {
      {"", 3, 20, -1, 0},                                          // 21 is out of range
      {"current_index=\"4\" list_item_index=\"5\"", 10, 4, 5, 140},
      {"current_index=\"4\"", 10, 4, 5, 140},                      // selected defaults to current + 1
      {"current_index=\"x\" list_item_index=\"2\"", 10, 20, 2, 56},
      {"current_index=\"3\" list_item_index=\"10\"", 10, 3, -1, 0},
      {"current_index=\"3\" list_item_index=\"-1\"", 10, 3, -1, 0},
  };
  for (const auto& c : cases) {
    const auto data = ParseAgeList(ageDoc(c.attrs, c.rows));
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(static_cast<int>(data->rows.size()), c.rows);
    EXPECT_EQ(data->currentIndex, c.current) << c.attrs.constData();
    EXPECT_EQ(data->selectedRow, c.selected) << c.attrs.constData();
    EXPECT_EQ(data->scrollOffset, c.offset) << c.attrs.constData();
  }
}

TEST(ParseAgeList, OnlyAgeElementsMakeRows) {
  const auto data = ParseAgeList(
      "<list><!-- note --><age label=\"2001 on\" code=\"Y\"/><Age label=\"no\"/><other label=\"no\"/>"
      "<age code=\"X\"/></list>");
  ASSERT_TRUE(data.has_value());
  ASSERT_EQ(data->rows.size(), 2u);
  EXPECT_EQ(data->rows[0].label, QStringLiteral("2001 on"));
  EXPECT_EQ(data->rows[0].code, QStringLiteral("Y"));
  EXPECT_EQ(data->rows[1].label, QString());
}

TEST(ParseAgeList, EmptyBodyIsSilentButMalformedXmlRaises) {
  EXPECT_FALSE(ParseAgeList(QByteArray()).has_value());
  EXPECT_FALSE(ParseAgeList("   ").has_value());
  EXPECT_THROW(ParseAgeList("<html><body></html>"), ServiceError);
}

TEST(CriteriaButtons, SelectionFollowsTheValues) {
  EXPECT_EQ(BudgetButtonIndex(1000), 0);
  EXPECT_EQ(BudgetButtonIndex(3000), 1);
  EXPECT_EQ(BudgetButtonIndex(5000), 2);
  EXPECT_EQ(BudgetButtonIndex(999999), 3);
  EXPECT_EQ(BudgetButtonIndex(1234), 3);  // anything else shows Unlimited
  EXPECT_EQ(AccuracyButtonIndex(1), 0);
  EXPECT_EQ(AccuracyButtonIndex(2), 1);
  EXPECT_EQ(AccuracyButtonIndex(20), 2);
  EXPECT_EQ(AccuracyButtonIndex(7), 2);
}

TEST(WordField, AcceptsAsciiLettersAndDigitsOnly) {
  EXPECT_TRUE(IsAcceptedWordText(QStringLiteral("Rose2026")));
  EXPECT_TRUE(IsAcceptedWordText(QString()));
  for (const char* bad : {"A B", "A-B", "caf\xC3\xA9", "_", "\xC2\xA3"}) {
    EXPECT_FALSE(IsAcceptedWordText(QString::fromUtf8(bad))) << bad;
  }
}
