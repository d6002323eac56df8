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

// A registration is at most seven characters and a space; texts of ranges,
// marks and words at most 32. An entry past either is dropped like any other
// invalid entry, whatever list or file it comes in, and the entries around it stay.
TEST(ReplyBounds, OverlongRegistrationsAndTextsAreDropped) {
  const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
  const QByteArray huge(400000, 'A');
  const struct {
    const char* what;
    std::function<QStringList(const QByteArray& text)> read;  // what is read, with `text` in the middle entry
  } cases[] = {
      {"search results",
       [&](const QByteArray& text) {
         const QByteArray body =
             "<r><a/><b/>"
             R"(<p a="1" s="1" n="1" l="250" e="d" c="ROS 1" m="ROS 1"/>)"
             R"(<p a="1" s="1" n="1" l="250" e="d" c=")" +
             text + R"(" m=")" + text +
             R"("/>)"
             R"(<p a="1" s="1" n="1" l="250" e="d" c="ROS 2" m="ROS 2"/></r>)";
         QStringList marks;
         for (const PlateData& p : ParseSearchResults(body, {QStringLiteral("ROSE"), 3000, 2, 5}, uk).rows)
           marks << p.registration();
         return marks;
       }},
      {"a range page",
       [&](const QByteArray& text) {
         const QByteArray body =
             R"(<r><a/><b/><p m="ROS 1" h="1"/><p m=")" + text + R"(" h="1"/><p m="ROS 2" h="1"/></r>)";
         QStringList marks;
         for (const PlateData& p : ParseRangePage(body, QStringLiteral("ROS _"), QStringLiteral("1"), uk))
           marks << p.registration();
         return marks;
       }},
      {"a category list's plates",
       [&](const QByteArray& text) {
         QStringList plates;
         for (const CategoryEntry& e : ParseCategoryList(R"(<l><p label="A" plate="ROS 1"/><p label="B" plate=")" +
                                                         text + R"("/><p label="C" plate="ROS 2"/></l>)"))
           plates << e.plate;
         return plates;
       }},
      {"the trader's plates",
       [&](const QByteArray& text) {
         QStringList plates;
         for (const TraderPlate& p :
              ParseTraderPlateList(QString::fromLatin1(R"(<plates><plate id="1" vrm="ROS 1"/><plate id="2" vrm=")" +
                                                       text + R"("/><plate id="3" vrm="ROS 2"/></plates>)")))
           plates << p.vrm;
         return plates;
       }},
  };
  const QStringList both{QStringLiteral("ROS 1"), QStringLiteral("ROS 2")};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.read("AB12 CDE").size(), 3);  // the longest registration there is
    EXPECT_EQ(c.read("AB12  CDEF"), both);    // nine characters
    EXPECT_EQ(c.read(QByteArray(33, 'A')), both);
    EXPECT_EQ(c.read(huge), both);
  }
  // Words and marks of 32 characters are taken; one more is not.
  EXPECT_EQ(
      ParseCategoryList("<l><w label=\"" + QByteArray(32, 'W') + "\"/><w label=\"" + QByteArray(33, 'W') + "\"/></l>")
          .size(),
      1u);
}
