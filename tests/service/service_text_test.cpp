#include "service/service_text.h"

#include <gtest/gtest.h>

TEST(UrlEncode, EncodesBytesAsTheServiceExpects) {
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {QStringLiteral("a b"), QStringLiteral("a+b")},
      {QStringLiteral("A-Z_0.9~"), QStringLiteral("A-Z_0.9~")},
      {QStringLiteral("*"), QStringLiteral("%2A")},
      {QStringLiteral("&"), QStringLiteral("%26")},
      {QStringLiteral("+"), QStringLiteral("%2B")},
      {QStringLiteral("£"), QStringLiteral("%C2%A3")},
      {QStringLiteral("\n/"), QStringLiteral("%0A%2F")},
      {QString(), QString()},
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
  EXPECT_EQ(ExtractAttribute(fragment, QStringLiteral("x")), QStringLiteral("<"));
  EXPECT_EQ(ExtractAttribute(fragment, QStringLiteral("absent")), QString());
  // A longer name ending in the wanted one matches when it comes first.
  EXPECT_EQ(ExtractAttribute(QStringLiteral("<p userid=\"5\" id=\"7\"/>"), QStringLiteral("id")),
            QStringLiteral("5"));
  EXPECT_EQ(ExtractAttribute(QStringLiteral("<p id='7'/>"), QStringLiteral("id")), QString());
  EXPECT_EQ(ExtractAttribute(QStringLiteral("<p id=\"7"), QStringLiteral("id")), QString());
  EXPECT_EQ(ExtractAttribute(QStringLiteral("q=\"&quot;&gt;\""), QStringLiteral("q")), QStringLiteral("\">"));
}

TEST(BaseUrl, IsAnHttpsOriginEndingInSlash) {
  EXPECT_TRUE(BaseUrl().startsWith(QStringLiteral("https://")));
  EXPECT_TRUE(BaseUrl().endsWith(QLatin1Char('/')));
}
