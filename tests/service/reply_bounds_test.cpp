// A list reply is read no further than the rows its request asked for, or a
// bound far above what the service sends, however many it holds.
#include <gtest/gtest.h>

#include <functional>

#include "dictionary/category_list.h"
#include "ranges/range_pages.h"
#include "search/search_results.h"
#include "service/http_client.h"
#include "trading/trader_replies.h"

namespace {

QByteArray Repeat(const QByteArray& element, int times) {
  QByteArray out;
  out.reserve(element.size() * times);
  for (int i = 0; i < times; ++i) out += element;
  return out;
}

}  // namespace

TEST(ReplyBounds, ListsStopAtTheirBound) {
  const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
  const struct {
    const char* what;
    std::function<size_t(int entries)> rowsRead;
    size_t bound;
  } cases[] = {
      {"search results, 100 asked for",
       [&](int n) {
         const QByteArray body = "<r><a/><b/>" + Repeat(R"(<p a="1" s="1" n="1" l="250" e="d" c="R0SE"/>)", n) + "</r>";
         return ParseSearchResults(body, {QStringLiteral("ROSE"), 3000, 2, 5}, uk).rows.size();
       },
       static_cast<size_t>(kSearchResultLimit)},
      {"a range page",
       [&](int n) {
         const QByteArray body = "<r><a/><b/>" + Repeat(R"(<p m="RO5 E" h="411" e="d"/>)", n) + "</r>";
         return ParseRangePage(body, QStringLiteral("RO_ E"), QStringLiteral("5"), uk).size();
       },
       static_cast<size_t>(kMaxReplyRows)},
      {"a category list",
       [&](int n) {
         return ParseCategoryList("<list>" + Repeat(R"(<w label="ROSE" plates="2"/>)", n) + "</list>").size();
       },
       static_cast<size_t>(kMaxReplyRows)},
      {"the trader's plates",
       [&](int n) {
         return ParseTraderPlateList(
                    QString::fromLatin1("<plates>" + Repeat(R"(<plate id="7" vrm="KIM 1"/>)", n) + "</plates>"))
             .size();
       },
       static_cast<size_t>(kMaxReplyRows)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.rowsRead(static_cast<int>(c.bound) - 1), c.bound - 1) << c.what;
    EXPECT_EQ(c.rowsRead(static_cast<int>(c.bound)), c.bound) << c.what;
    EXPECT_EQ(c.rowsRead(static_cast<int>(c.bound) * 3), c.bound) << c.what;
  }
}
