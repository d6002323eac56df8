// Faults found by probing the demo service, each pinned by a test.
#include <QXmlStreamReader>

#include "demo_service/replies.h"
#include "tests/demo/demo_fixture.h"

namespace {

class DemoHardening : public DemoFixture {};

// Reads a reply with a strict XML reader (the client's parser forgives more);
// the name of the document element, or the reader's complaint.
std::string Root(const QByteArray& body) {
  QXmlStreamReader xml(body);
  QString root;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && root.isEmpty()) root = xml.name().toString();
  }
  return (xml.hasError() ? QStringLiteral("error: ") + xml.errorString() : root).toStdString();
}

}  // namespace

TEST_F(DemoHardening, XmlRepliesStayWellFormedWhateverTheInput) {
  const QString hostile = QStringLiteral(
                              "A\x01"
                              "B\x1b[31m\x0b\x7f") +
                          QChar(0xFFFE) + QStringLiteral("\t1\r\n_");
  const struct {
    const char* script;
    FormFields fields;
    const char* root;
  } cases[] = {
      {"getrange.php",
       {{QStringLiteral("range"), hostile},
        {QStringLiteral("chars"), hostile},
        {QStringLiteral("score"), QStringLiteral("2")},
        {QStringLiteral("cost"), QStringLiteral("3000")},
        {QStringLiteral("page"), QStringLiteral("0")},
        {QStringLiteral("emode"), QStringLiteral("d")}},
       "range"},
      {"value_v2.php",
       {{QStringLiteral("plate"), hostile}, {QStringLiteral("word"), QStringLiteral("ROSE")}},
       "valuation"},
      {"value_v2.php",
       {{QStringLiteral("plate"), QStringLiteral("ROS 3")}, {QStringLiteral("word"), hostile}},
       "valuation"},
  };
  for (const auto& c : cases) {
    const HttpResponse reply = Post(c.script, c.fields);
    EXPECT_EQ(reply.status, 200) << c.script;
    EXPECT_EQ(Root(reply.body), c.root) << c.script << ": " << reply.body.toStdString();
  }
}

TEST(DemoXmlText, KeepsWhatXmlCanCarryAndDropsTheRest) {
  const QChar crown[] = {QChar(0xD83D), QChar(0xDC51)};  // U+1F451, a surrogate pair
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {QStringLiteral("A & B <c> \"d\""), QStringLiteral("A &amp; B &lt;c&gt; &quot;d&quot;")},
      {QStringLiteral("a\tb\r\nc"), QStringLiteral("a&#9;b&#13;&#10;c")},
      {QStringLiteral("x\x01\x1f\x0b\x0cy") + QChar(0xFFFE) + QChar(0xFFFF), QStringLiteral("xy")},
      {QString(crown, 2) + QStringLiteral(" £9"), QString(crown, 2) + QStringLiteral(" £9")},
      {QString(crown[0]) + QStringLiteral("a") + QString(crown[1]), QStringLiteral("a")},  // lone halves
      {QString(QChar(0x7F)) + QStringLiteral("é"), QString(QChar(0x7F)) + QStringLiteral("é")},
  };
  for (const auto& c : cases) EXPECT_EQ(demo::Esc(c.in), c.out) << c.in.toStdString();
}
