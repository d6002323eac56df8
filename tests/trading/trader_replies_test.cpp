#include "trading/trader_replies.h"

#include <gtest/gtest.h>

TEST(TraderReplies, ExtractTraderTokenTakesWhatFollowsOkUpToTheNextBar) {
  const struct {
    QString reply;
    QString token;
  } cases[] = {
      {QStringLiteral("OK|abc"), QStringLiteral("abc")},
      {QStringLiteral("OK|abc|def"), QStringLiteral("abc")},
      {QStringLiteral("OK|"), QString()},
      {QStringLiteral("OK||x"), QStringLiteral("|x")},
      {QStringLiteral("OK|a|b|c"), QStringLiteral("a")},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractTraderToken(c.reply), c.token) << c.reply.toStdString();
}

TEST(TraderReplies, PrefixesAreComparedCaseSensitivelyAtTheStart) {
  const struct {
    QString reply;
    TraderReplyKind kind;
    QString rest;
  } cases[] = {
      {QStringLiteral("OK|Plate listed"), TraderReplyKind::Ok, QStringLiteral("Plate listed")},
      {QStringLiteral("OK|"), TraderReplyKind::Ok, QString()},
      {QStringLiteral("ERROR|Price must be a number"), TraderReplyKind::Error,
       QStringLiteral("Price must be a number")},
      {QStringLiteral("ERROR| spaced "), TraderReplyKind::Error, QStringLiteral(" spaced ")},
      {QStringLiteral("ok|abc"), TraderReplyKind::Unexpected, QString()},
      {QStringLiteral("Error|x"), TraderReplyKind::Unexpected, QString()},
      {QStringLiteral(" OK|abc"), TraderReplyKind::Unexpected, QString()},
      {QStringLiteral("OK"), TraderReplyKind::Unexpected, QString()},
      {QStringLiteral("<html>"), TraderReplyKind::Unexpected, QString()},
      {QString(), TraderReplyKind::Unexpected, QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyTraderReply(c.reply), c.kind) << c.reply.toStdString();
    EXPECT_EQ(TraderReplyRest(c.reply), c.rest) << c.reply.toStdString();
  }
}

TEST(TraderReplies, PlateListReplyReadsErrorInAnyCase) {
  const struct {
    QString text;
    PlateListReplyKind kind;
  } cases[] = {
      {QStringLiteral("ERROR|Token not verified"), PlateListReplyKind::Error},
      {QStringLiteral("error|Token not verified"), PlateListReplyKind::Error},
      {QStringLiteral("Error|x"), PlateListReplyKind::Error},
      {QStringLiteral("<plates/>"), PlateListReplyKind::Plates},
      {QStringLiteral("<"), PlateListReplyKind::Plates},
      {QStringLiteral("OK|"), PlateListReplyKind::Unexpected},
      {QStringLiteral("plates"), PlateListReplyKind::Unexpected},
      {QString(), PlateListReplyKind::Unexpected},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyPlateListReply(c.text), c.kind) << c.text.toStdString();

  EXPECT_EQ(PlateListErrorMessage(QStringLiteral("error| Token not verified \r")),
            QStringLiteral("Token not verified"));
  EXPECT_TRUE(SaysNotVerified(QStringLiteral("Token NOT Verified")));
  EXPECT_TRUE(SaysNotVerified(QStringLiteral("account not verified yet")));
  EXPECT_FALSE(SaysNotVerified(QStringLiteral("Token not valid")));
  EXPECT_FALSE(SaysNotVerified(QStringLiteral("notverified")));
}

TEST(TraderReplies, AByteOrderMarkBeforeTheListIsDropped) {
  EXPECT_EQ(PlateListText(QStringLiteral("\uFEFF \r\n<plates/>")), QStringLiteral("<plates/>"));
  EXPECT_EQ(PlateListText(QStringLiteral("<plates/>")), QStringLiteral("<plates/>"));
  // Only one mark, only at the start.
  EXPECT_EQ(PlateListText(QStringLiteral("\uFEFF\uFEFF<p/>")), QStringLiteral("\uFEFF<p/>"));
  EXPECT_EQ(PlateListText(QStringLiteral("<p/>\uFEFF")), QStringLiteral("<p/>\uFEFF"));
}

TEST(TraderReplies, PlateCountText) {
  EXPECT_EQ(PlateCountText(0), QStringLiteral("No plates listed yet."));
  EXPECT_EQ(PlateCountText(1), QStringLiteral("1 plate(s)"));
  EXPECT_EQ(PlateCountText(3), QStringLiteral("3 plate(s)"));
}

// Failed comparisons print the plates, not their bytes.
void PrintTo(const TraderPlate& p, std::ostream* os) {
  *os << "{" << p.id << ", " << p.vrm.toStdString() << ", " << p.price.toStdString() << ", " << p.keyword.toStdString()
      << ", " << p.url.toStdString() << ", " << p.status.toStdString() << "}";
}

namespace {
TraderPlate Plate(qint32 id, const char* vrm, const char* price = "", const char* keyword = "", const char* url = "",
                  const char* status = "") {
  return {id,
          QString::fromUtf8(vrm),
          QString::fromUtf8(price),
          QString::fromUtf8(keyword),
          QString::fromUtf8(url),
          QString::fromUtf8(status)};
}
}  // namespace

TEST(TraderReplies, ParseTraderPlateListScansPlateElements) {
  const struct {
    const char* what;
    QString text;
    std::vector<TraderPlate> plates;
  } cases[] = {
      {"all six attributes, in reply order",
       QStringLiteral("<plates>\n"
                      "<plate id=\"7\" vrm=\"R0 SE\" price=\"2500\" keyword=\"ROSE\" url=\"https://x.example/1\" "
                      "status=\"Live\"/>\n"
                      "<plate id=\"8\" vrm=\"KIM 1\" price=\"999.99\" keyword=\"\" url=\"\" status=\"Pending\"/>\n"
                      "</plates>"),
       {Plate(7, "R0 SE", "2500", "ROSE", "https://x.example/1", "Live"),
        Plate(8, "KIM 1", "999.99", "", "", "Pending")}},
      {"only the root element", QStringLiteral("<plates></plates>"), {}},
      {"a root named plates is not a plate", QStringLiteral("<plates id=\"3\" vrm=\"NOT 1\"/>"), {}},
      {"a line break after the name is not found",
       QStringLiteral("<plates><plate\nid=\"1\" vrm=\"A 1\"/><plate id=\"2\" vrm=\"B 2\"/></plates>"),
       {Plate(2, "B 2")}},
      {"entities in values",
       QStringLiteral("<plate id=\"1\" vrm=\"A&amp;B\" keyword=\"&quot;Q&quot; &lt;3\"/>"),
       {Plate(1, "A&B", "", "\"Q\" <3")}},
      {"id 0, a missing id, a malformed id and a missing vrm are skipped",
       QStringLiteral("<plate id=\"0\" vrm=\"Z 0\"/><plate vrm=\"N 0\"/><plate id=\"x1\" vrm=\"X 1\"/>"
                      "<plate id=\"-4\" vrm=\"M 4\"/><plate id=\"5\" vrm=\"\"/><plate id=\"6\" vrm=\"OK 6\"/>"),
       {Plate(6, "OK 6")}},
      {"an element without its closing mark ends the list",
       QStringLiteral("<plate id=\"1\" vrm=\"A 1\"/><plate id=\"2\" vrm=\"B 2\" ><plate id=\"3\" vrm=\"C 3\">"),
       {Plate(1, "A 1")}},
      {"an element runs to the next closing mark",
       QStringLiteral("<plate id=\"2\" vrm=\"B 2\"><x/><plate id=\"3\" vrm=\"C 3\"/>"),
       {Plate(2, "B 2"), Plate(3, "C 3")}},
      {"a never-closed last element is ignored",
       QStringLiteral("<plate id=\"1\" vrm=\"A 1\"/><plate id=\"2\" vrm=\"B"),
       {Plate(1, "A 1")}},
      {"dealerid before id: each plate keeps its own id",
       QStringLiteral("<plate dealerid=\"5\" id=\"7\" vrm=\"AB 7\"/><plate dealerid=\"5\" id=\"9\" vrm=\"AB 9\"/>"),
       {Plate(7, "AB 7"), Plate(9, "AB 9")}},
      {"a value holding a tab stays one value",
       QStringLiteral("<plate id=\"4\" vrm=\"T 4\" price=\"1\t2\" keyword=\"K\" url=\"u\"/>"),
       {Plate(4, "T 4", "1\t2", "K", "u")}},
      {"no plates at all", QString(), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseTraderPlateList(c.text), c.plates) << c.what;
}
