/*
 * Checks how a valuation is asked for and how its reply is read and shown. MakeValuationRequest
 * trims and upper-cases the user's entries and ValuationRequestFields turns them into the form
 * that is sent; ParseValuationReply reads the service's XML into optional strings or throws a
 * ServiceError, and BuildValuationView turns a parsed reply into the Valuation tab's label and
 * memo text. kFull is the complete reply the parse and view tests share.
 */
#include "valuation/valuation_reply.h"

#include <gtest/gtest.h>

#include "valuation/valuation_request.h"

namespace {

// Blanks between elements belong to no element, and amounts are text with their separators, kept
// as sent.
const QByteArray kFull =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<valuation>\n"
    "  <headline>KIM 1 is an exact spelling of KIM</headline>\n"
    "  <estimate_low>1,200</estimate_low>\n  <estimate_mid>1,650.50</estimate_mid>\n"
    "  <estimate_high>2,100</estimate_high>\n  <plate>KIM 1</plate>\n  <word>KIM</word>\n"
    "  <format>Dateless</format>\n  <comparable_count>24</comparable_count>\n"
    "  <basis>Close reading; 24 comparable plates.</basis>\n"
    "  <disclaimer>Estimate only.</disclaimer>\n</valuation>\n";

}  // namespace

// Tabs, line breaks and blanks go from both ends and the rest is upper-cased by the locale passed
// in; an entry of blanks alone becomes empty. In Turkish i upper-cases to a dotted capital, so the
// same typing sends a different plate.
TEST(ValuationRequest, EntriesAreTrimmedAndUpperCasedWithTheLocale) {
  const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
  const struct {
    QString plate, word;
    QLocale locale;
    QString sentPlate, sentWord;
  } cases[] = {
      {QStringLiteral("  kim 1 "), QStringLiteral("kim"), uk, QStringLiteral("KIM 1"), QStringLiteral("KIM")},
      {QStringLiteral("\tR0 se\r\n"), QStringLiteral(" rose  "), uk, QStringLiteral("R0 SE"), QStringLiteral("ROSE")},
      // Blanks inside are the user's and stay.
      {QStringLiteral("a  1"), QStringLiteral("mary ann"), uk, QStringLiteral("A  1"), QStringLiteral("MARY ANN")},
      {QStringLiteral("   "), QStringLiteral("kim"), uk, QString(), QStringLiteral("KIM")},
      {QStringLiteral("kim 1"), QString(), uk, QStringLiteral("KIM 1"), QString()},
      // The user's locale decides: a Turkish dotted i.
      {QStringLiteral("kim 1"), QStringLiteral("kim"), QLocale(QLocale::Turkish, QLocale::Turkey),
       QString::fromUtf8("K\xC4\xB0M 1"), QString::fromUtf8("K\xC4\xB0M")},
  };
  for (const auto& c : cases) {
    const ValuationRequest r = MakeValuationRequest(c.plate, c.word, c.locale);
    EXPECT_EQ(r.plate, c.sentPlate) << c.plate.toStdString();
    EXPECT_EQ(r.word, c.sentWord) << c.word.toStdString();
  }
}

TEST(ValuationRequest, FieldsArePlateThenWord) {
  const FormFields expected = {{QStringLiteral("plate"), QStringLiteral("KIM 1")},
                               {QStringLiteral("word"), QStringLiteral("KIM")}};
  EXPECT_EQ(ValuationRequestFields({QStringLiteral("KIM 1"), QStringLiteral("KIM")}), expected);
}

TEST(ValuationReplyParse, ReadsEveryElementTrimmed) {
  const ValuationReply r = ParseValuationReply(kFull);
  EXPECT_FALSE(r.error.has_value());
  EXPECT_EQ(r.headline, QStringLiteral("KIM 1 is an exact spelling of KIM"));
  EXPECT_EQ(r.estimateLow, QStringLiteral("1,200"));
  EXPECT_EQ(r.estimateMid, QStringLiteral("1,650.50"));
  EXPECT_EQ(r.estimateHigh, QStringLiteral("2,100"));
  EXPECT_EQ(r.plate, QStringLiteral("KIM 1"));
  EXPECT_EQ(r.word, QStringLiteral("KIM"));
  EXPECT_EQ(r.format, QStringLiteral("Dateless"));
  EXPECT_EQ(r.comparableCount, QStringLiteral("24"));
  EXPECT_EQ(r.basis, QStringLiteral("Close reading; 24 comparable plates."));
  EXPECT_EQ(r.disclaimer, QStringLiteral("Estimate only."));
}

// Only the root's direct children are read, whatever the root is called, and the first element of
// a name wins; present but empty gives an empty string, missing gives nullopt. Entities and CDATA
// are decoded, and the declaration's encoding decides what each byte reads as, as the last two
// rows show.
TEST(ValuationReplyParse, ElementTextAsTheServiceSentIt) {
  const struct {
    QByteArray body;
    std::optional<QString> headline;
  } cases[] = {
      // Any root name; control characters and blanks at the ends go, inner ones stay.
      {"<r><headline>\t\r\n  A  \x01 B \n</headline></r>", QStringLiteral("A  \x01 B")},
      {"<r><headline/></r>", QString()},
      {"<r><other>x</other></r>", std::nullopt},
      {"<r><HEADLINE>x</HEADLINE></r>", std::nullopt},  // names are case-sensitive
      {"<r><headline>first</headline><headline>second</headline></r>", QStringLiteral("first")},
      {"<r><headline>A &amp; B &lt;i&gt;</headline></r>", QStringLiteral("A & B <i>")},
      {"<r><headline><![CDATA[<b>bold</b>]]></headline></r>", QStringLiteral("<b>bold</b>")},
      // A direction control would turn the text after it around: none is kept.
      {"<r><headline>\xE2\x80\xAE"
       "ESOR\xE2\x80\xAC is \xE2\x81\xA7"
       "1\xE2\x81\xA9</headline></r>",
       QStringLiteral("ESOR is 1")},
      // An element below the root's children is not one of them.
      {"<r><x><headline>deep</headline></x></r>", std::nullopt},
      // The document's declaration decides its encoding.
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><headline>\xA3"
       "5</headline></r>",
       QStringLiteral("£5")},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><headline>\x80"
       "5</headline></r>",
       QString::fromUtf8("\xE2\x82\xAC"
                         "5")},
  };
  for (const auto& c : cases) {
    const ValuationReply r = ParseValuationReply(c.body);
    EXPECT_EQ(r.headline, c.headline) << c.body.constData();
  }
}

// Once an error element is present the reply holds the error alone: the headline before it and the
// estimate after it are both dropped.
TEST(ValuationReplyParse, AnErrorIsReadAloneAndTrimmed) {
  const ValuationReply r = ParseValuationReply(
      "<valuation><headline>H</headline><error>\n  Not a valid registration.  \n</error>"
      "<estimate_low>1</estimate_low></valuation>");
  EXPECT_EQ(r.error, QStringLiteral("Not a valid registration."));
  EXPECT_FALSE(r.headline.has_value());
  EXPECT_FALSE(r.estimateLow.has_value());
  // An empty error still counts as one.
  EXPECT_EQ(ParseValuationReply("<v><error/><headline>H</headline></v>").error, QString());
}

// Each unreadable body throws a ServiceError of kind UnreadableReply, and only a phrase of its
// message is checked. A body with no root element, whether empty, blank, a bare declaration or
// plain text, gets the program's own wording; a malformed document or an unknown encoding gets a
// message naming the fault.
TEST(ValuationReplyParse, BodiesThatAreNotADocumentFail) {
  const struct {
    QByteArray body;
    const char* words;
  } cases[] = {
      {"", "The valuation server returned no XML document."},
      {"  \r\n ", "The valuation server returned no XML document."},
      {"<?xml version=\"1.0\"?>", "The valuation server returned no XML document."},
      {"<html><body><p>Bad gateway</body></html>", "Start-end tags mismatch"},
      {"<valuation><headline>cut off", "Start-end tags mismatch"},
      {"not xml at all", "The valuation server returned no XML document."},
      {"<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?><v/>", "is not supported"},
  };
  for (const auto& c : cases) {
    try {
      ParseValuationReply(c.body);
      // A body that parses is a failure of the test, recorded without stopping the loop.
      ADD_FAILURE() << "no error for " << c.body.constData();
    } catch (const ServiceError& e) {
      EXPECT_EQ(e.kind(), FailureKind::UnreadableReply) << c.body.constData();
      EXPECT_TRUE(e.message().contains(QLatin1String(c.words)))
          << e.message().toStdString() << " for " << c.body.constData();
    }
  }
}

TEST(ValuationView, FullReplyFillsLabelsAndMemos) {
  const ValuationView v = BuildValuationView(ParseValuationReply(kFull));
  EXPECT_EQ(v.headline, QStringLiteral("KIM 1 is an exact spelling of KIM"));
  // Each estimate label is its name, a CRLF line break and the amount behind a pound sign.
  EXPECT_EQ(v.lowLabel, QStringLiteral("Low\r\n£1,200"));
  EXPECT_EQ(v.midLabel, QStringLiteral("Mid\r\n£1,650.50"));
  EXPECT_EQ(v.highLabel, QStringLiteral("High\r\n£2,100"));
  // Nine lines, with empty ones before the basis and before the disclaimer; the midpoint shows
  // both here and in the market memo.
  EXPECT_EQ(v.details,
            (QStringList{
                QStringLiteral("Plate: KIM 1"), QStringLiteral("Represents: KIM"), QStringLiteral("Format: Dateless"),
                QStringLiteral("Midpoint: £1,650.50"), QStringLiteral("Comparable prices used: 24"), QString(),
                QStringLiteral("Close reading; 24 comparable plates."), QString(), QStringLiteral("Estimate only.")}));
  EXPECT_EQ(v.market, (QStringList{QStringLiteral("Comparables: 24"), QStringLiteral("Low: £1,200"),
                                   QStringLiteral("Mid: £1,650.50"), QStringLiteral("High: £2,100")}));
  EXPECT_EQ(v.score, (QStringList{QStringLiteral("Format: Dateless"), QString(),
                                  QStringLiteral("Close reading; 24 comparable plates.")}));
}

TEST(ValuationView, AbsentElementsKeepTheFixedWords) {
  // Nothing but the root: every label shows its dash, every memo line its words.
  const ValuationView none = BuildValuationView(ParseValuationReply("<valuation/>"));
  EXPECT_EQ(none.headline, QString());
  EXPECT_EQ(none.lowLabel, QStringLiteral("Low\r\n-"));
  EXPECT_EQ(none.midLabel, QStringLiteral("Mid\r\n-"));
  EXPECT_EQ(none.highLabel, QStringLiteral("High\r\n-"));
  // Memo lines keep their fixed words with nothing after them, and their pound signs stay even
  // without an amount, while the labels show a dash instead.
  EXPECT_EQ(none.details,
            (QStringList{QStringLiteral("Plate: "), QStringLiteral("Represents: "), QStringLiteral("Format: "),
                         QStringLiteral("Midpoint: £"), QStringLiteral("Comparable prices used: "), QString(),
                         QString(), QString(), QString()}));
  EXPECT_EQ(none.market, (QStringList{QStringLiteral("Comparables: "), QStringLiteral("Low: £"),
                                      QStringLiteral("Mid: £"), QStringLiteral("High: £")}));
  EXPECT_EQ(none.score, (QStringList{QStringLiteral("Format: "), QString(), QString()}));

  // Present but empty is not absent: the label shows the pound sign alone.
  const ValuationView empty = BuildValuationView(
      ParseValuationReply("<v><estimate_low/><estimate_mid> </estimate_mid><estimate_high></estimate_high></v>"));
  EXPECT_EQ(empty.lowLabel, QStringLiteral("Low\r\n£"));
  // A blank estimate_mid is trimmed to empty, so it counts as present and shows a bare pound sign.
  EXPECT_EQ(empty.midLabel, QStringLiteral("Mid\r\n£"));
  EXPECT_EQ(empty.highLabel, QStringLiteral("High\r\n£"));
}

TEST(ValuationView, FailureMessageNamesWhatFailed) {
  // The fixed opening and the HTTP status go on separate lines joined by CRLF, as in the labels.
  EXPECT_EQ(ValuationFailureMessage(HttpStatusError(500).failure()),
            QStringLiteral("Unable to get valuation:\r\nServer returned HTTP 500"));
}
