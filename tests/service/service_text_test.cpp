#include "service/service_text.h"

#include <gtest/gtest.h>

#include "service/xml.h"

TEST(UrlEncode, EncodesBytesAsTheServiceExpects) {
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {QStringLiteral("a b"), QStringLiteral("a+b")},    {QStringLiteral("A-Z_0.9~"), QStringLiteral("A-Z_0.9~")},
      {QStringLiteral("*"), QStringLiteral("%2A")},      {QStringLiteral("&"), QStringLiteral("%26")},
      {QStringLiteral("+"), QStringLiteral("%2B")},      {QStringLiteral("£"), QStringLiteral("%C2%A3")},
      {QStringLiteral("\n/"), QStringLiteral("%0A%2F")}, {QString(), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEncode(c.in), c.out) << c.in.toStdString();
}

TEST(BytesToText, DecodesUtf8AndTrimsControlCharacters) {
  EXPECT_EQ(BytesToText("OK|abc\r\n"), QStringLiteral("OK|abc"));
  EXPECT_EQ(BytesToText(" \r\n\t \n"), QString());
  EXPECT_EQ(BytesToText(QByteArray("\xC2\xA3")), QStringLiteral("£"));
  EXPECT_EQ(BytesToText(QByteArray()), QString());
  EXPECT_EQ(BytesToText("\x01 a  b \x1f"), QStringLiteral("a  b"));
  // Invalid UTF-8 does not throw; it shows as replacement characters.
  EXPECT_FALSE(BytesToText(QByteArray("\xFF\xFE ok")).isEmpty());
}

TEST(ExtractAttribute, FindsTheFirstDoubleQuotedValueAndUnescapesIt) {
  const QString fragment = QStringLiteral("<plate id=\"7\" name=\"A &amp; B\" x=\"&amp;lt;\" />");
  EXPECT_EQ(ExtractAttribute(fragment, QStringLiteral("name")), QStringLiteral("A & B"));
  EXPECT_EQ(ExtractAttribute(fragment, QStringLiteral("id")), QStringLiteral("7"));
  EXPECT_EQ(ExtractAttribute(fragment, QStringLiteral("absent")), QString());
  EXPECT_EQ(ExtractAttribute(QStringLiteral("<p id='7'/>"), QStringLiteral("id")), QString());
  EXPECT_EQ(ExtractAttribute(QStringLiteral("<p id=\"7"), QStringLiteral("id")), QString());
  EXPECT_EQ(ExtractAttribute(QStringLiteral("<p a=\"1\" a=\"2\"/>"), QStringLiteral("a")), QStringLiteral("1"));
  EXPECT_EQ(ExtractAttribute(QStringLiteral("<p id=\"\"/>"), QStringLiteral("id")), QString());
}

// A name matches only as a whole attribute name: at the start of the fragment or
// after white space. Otherwise every plate of a dealer would carry the dealer's id.
TEST(ExtractAttribute, MatchesWholeAttributeNamesOnly) {
  const struct {
    QString fragment;
    QString name;
    QString value;
  } cases[] = {
      {QStringLiteral("<plate dealerid=\"5\" id=\"7\"/>"), QStringLiteral("id"), QStringLiteral("7")},
      {QStringLiteral("<p userid=\"5\" id=\"7\"/>"), QStringLiteral("id"), QStringLiteral("7")},
      {QStringLiteral("<p userid=\"5\"/>"), QStringLiteral("id"), QString()},
      {QStringLiteral("id=\"3\" x=\"1\""), QStringLiteral("id"), QStringLiteral("3")},
      {QStringLiteral("<plate\nid=\"4\"/>"), QStringLiteral("id"), QStringLiteral("4")},
      {QStringLiteral("<plate\tvrm=\"AB12 CDE\"/>"), QStringLiteral("vrm"), QStringLiteral("AB12 CDE")},
      {QStringLiteral("<p data-id=\"9\" id=\"8\"/>"), QStringLiteral("id"), QStringLiteral("8")},
      {QStringLiteral("<p x=\"id=&quot;1&quot;\" id=\"2\"/>"), QStringLiteral("id"), QStringLiteral("2")},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractAttribute(c.fragment, c.name), c.value) << c.fragment.toStdString();
}

// Each entity is undone once, in one pass over the value: a stored "&amp;lt;"
// is the text "&lt;", not "<".
TEST(ExtractAttribute, UnescapesEachEntityOnce) {
  const struct {
    QString stored;
    QString value;
  } cases[] = {
      {QStringLiteral("A &amp; B"), QStringLiteral("A & B")},
      {QStringLiteral("&amp;lt;"), QStringLiteral("&lt;")},
      {QStringLiteral("&amp;amp;"), QStringLiteral("&amp;")},
      {QStringLiteral("&amp;quot;&amp;gt;"), QStringLiteral("&quot;&gt;")},
      {QStringLiteral("&quot;&gt;&lt;"), QStringLiteral("\"><")},
      {QStringLiteral("&apos;&#65;&"), QStringLiteral("&apos;&#65;&")},
      {QStringLiteral("a&amp"), QStringLiteral("a&amp")},
      {QStringLiteral("&&amp;"), QStringLiteral("&&")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractAttribute(QStringLiteral("<p v=\"") + c.stored + QStringLiteral("\"/>"), QStringLiteral("v")),
              c.value)
        << c.stored.toStdString();
  }
}

// A direction control in a reply would turn the text after it around, so that a
// row reads other than it is: none reaches the window, whichever way the text
// comes (a text reply, an attribute); every other character stays.
TEST(DirectionControls, NoTextFromTheServiceKeepsThem) {
  const struct {
    QString in, out;
  } cases[] = {
      {QStringLiteral("\u202EESOR"), QStringLiteral("ESOR")},
      {QStringLiteral("a\u202Ab\u202Bc\u202Cd\u202De\u202Ef"), QStringLiteral("abcdef")},
      {QStringLiteral("\u2066a\u2067b\u2068c\u2069"), QStringLiteral("abc")},
      // Neighbours that are no direction controls.
      {QStringLiteral("\u2029\u202F\u2065\u206A"), QStringLiteral("\u2029\u202F\u2065\u206A")},
      {QStringLiteral("\u05E9\u05DC\u05D5\u05DD \U0001F451 \u200F"),
       QStringLiteral("\u05E9\u05DC\u05D5\u05DD \U0001F451 \u200F")},
      {QString(), QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutDirectionControls(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(BytesToText(" " + c.in.toUtf8() + "\r\n"), TrimControl(c.out)) << c.in.toStdString();
    pugi::xml_document doc;
    const QByteArray body = "<r a=\"" + c.in.toUtf8() + "\"/>";
    ASSERT_TRUE(doc.load_buffer(body.constData(), static_cast<size_t>(body.size())));
    EXPECT_EQ(xml::Attr(doc.document_element(), "a"), TrimControl(c.out)) << c.in.toStdString();
    EXPECT_EQ(xml::Attr(doc.document_element(), "a", false), c.out) << c.in.toStdString();
  }
  EXPECT_EQ(BytesToText("OK|\xE2\x80\xAE"
                        "cba"),
            QStringLiteral("OK|cba"));
}
