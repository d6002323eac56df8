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

TEST(ParseAgeList, SelectionAndMaxAgeComeFromARowThatExists) {
  const struct {
    QByteArray attrs;
    int rows;
    int selected;
    int maxAge;  // always the selected row minus 1
  } cases[] = {
      {"current_index=\"4\" list_item_index=\"5\"", 10, 5, 4},
      {"current_index=\"4\"", 10, 5, 4},  // the row defaults to current + 1
      {"current_index=\"-1\" list_item_index=\"0\"", 10, 0, -1},
      {"current_index=\" 3 \" list_item_index=\" 7 \"", 10, 7, 6},  // values are trimmed; the shown row wins
      // Rows that do not exist fall back to the row of current + 1, then to the
      // newest vehicles (the last row).
      {"current_index=\"3\" list_item_index=\"10\"", 10, 4, 3},
      {"current_index=\"3\" list_item_index=\"-1\"", 10, 4, 3},
      {"", 3, 2, 1},  // 21 is out of range
      {"current_index=\"x\" list_item_index=\"2\"", 10, 2, 1},
      // Nothing the document holds can wrap around into an age filter.
      {"current_index=\"2147483647\"", 10, 9, 8},
      {"current_index=\"-40000\"", 10, 9, 8},
      {"current_index=\"99999999999999999999\" list_item_index=\"4294967297\"", 10, 9, 8},
      // The largest and smallest 64-bit values: the row after the current one is
      // asked for without computing past them (the sanitizer run sees an overflow).
      {"current_index=\"9223372036854775807\"", 10, 9, 8},
      {"current_index=\"-9223372036854775808\"", 10, 9, 8},
  };
  for (const auto& c : cases) {
    const auto data = ParseAgeList(ageDoc(c.attrs, c.rows));
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(static_cast<int>(data->rows.size()), c.rows);
    EXPECT_EQ(data->selectedRow, c.selected) << c.attrs.constData();
    EXPECT_EQ(data->scrollOffset, c.selected * 28) << c.attrs.constData();
    ASSERT_TRUE(data->maxAge.has_value()) << c.attrs.constData();
    EXPECT_EQ(*data->maxAge, c.maxAge) << c.attrs.constData();
  }
  // Without rows nothing is selected and the age setting is left alone.
  const auto empty = ParseAgeList(ageDoc("current_index=\"5\"", 0));
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->selectedRow, -1);
  EXPECT_FALSE(empty->maxAge.has_value());
}

TEST(ParseAgeList, LabelsAndCodesAreTrimmed) {
  const auto data = ParseAgeList("<a><age label=\" \t2001 on\n\" code=\"  Y \"/></a>");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->rows[0].label, QStringLiteral("2001 on"));
  EXPECT_EQ(data->rows[0].code, QStringLiteral("Y"));
}

TEST(WordField, FilterKeepsWhatTypingCouldEnter) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"rose", "ROSE"}, {"r o-s_e!", "ROSE"}, {"caf\xC3\xA9 2", "CAF2"}, {"<b>KIM</b>", "BKIMB"},
               {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(FilterWordText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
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
