#include "service/xml.h"

#include <gtest/gtest.h>

#include "service/failure.h"

TEST(XmlReplies, DecodedByTheEncodingTheyDeclare) {
  const struct {
    const char* name;
    QByteArray body;
    QString label;
  } cases[] = {
      {"UTF-8 by default", "<r l=\"\xC2\xA3\"/>", QStringLiteral("£")},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r l=\"\xC2\xA3\"/>", QStringLiteral("£")},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r l=\"\xA3\"/>", QStringLiteral("£")},
      {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r l=\"\xA3\x80\"/>",
       QStringLiteral("£€")},
      {"single quotes, upper case", "<?xml version='1.0' encoding='WINDOWS-1252'?><r l=\"\x80\"/>",
       QStringLiteral("€")},
      {"UTF-16 with a byte-order mark", QByteArray("\xFF\xFE<\0r\0 \0l\0=\0\"\0\xA3\0\"\0/\0>\0", 22),
       QStringLiteral("£")},
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    const pugi::xml_node root = xml::LoadDocumentElement(doc, c.body, pugi::parse_default);
    ASSERT_TRUE(root) << c.name;
    EXPECT_EQ(xml::Attr(root, "l"), c.label) << c.name;
  }
}

TEST(XmlReplies, AnUnknownEncodingIsAnUnreadableReply) {
  for (const char* body : {"<?xml version=\"1.0\" encoding=\"x-made-up\"?><r/>",
                           "<?xml version=\"1.0\" encoding=\"\"?><r/>"}) {
    pugi::xml_document doc;
    try {
      xml::LoadDocumentElement(doc, body, pugi::parse_default);
      EXPECT_STREQ(body, "<?xml version=\"1.0\" encoding=\"\"?><r/>");  // an empty name is read as UTF-8
    } catch (const ServiceError& e) {
      EXPECT_EQ(e.kind(), FailureKind::UnreadableReply);
      EXPECT_EQ(e.message(), QStringLiteral("The reply's character encoding \"x-made-up\" is not supported."));
    }
  }
  EXPECT_EQ(xml::DeclaredEncoding("<?xml version=\"1.0\" encoding=\"koi8-r\" standalone=\"yes\"?><r/>"), "koi8-r");
  EXPECT_EQ(xml::DeclaredEncoding("<r encoding=\"koi8-r\"/>"), QByteArray());
}
