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

TEST_F(DemoHardening, PricesAndBudgetsMustBeFiniteAndWithinBounds) {
  auto range = [](const QString& cost) {
    return FormFields{
        {QStringLiteral("range"), QStringLiteral("ROS 3_")}, {QStringLiteral("chars"), QStringLiteral("ROS 3_")},
        {QStringLiteral("score"), QStringLiteral("2")},      {QStringLiteral("cost"), cost},
        {QStringLiteral("page"), QStringLiteral("0")},       {QStringLiteral("emode"), QStringLiteral("d")}};
  };
  auto search = [](const QString& budget) {
    FormFields fields = SearchFields(QStringLiteral("ROSE"), 2, 0);
    fields[3].second = budget;
    return fields;
  };
  const struct {
    const char* value;
    bool accepted;
  } cases[] = {{"3000", true},   {"999999", true}, {"0", true},      {"2500.50", true},
               {"nan", false},   {"NaN", false},   {"inf", false},   {"-inf", false},
               {"1e308", false}, {"1e3", false},   {"-1", false},    {"", false},
               {"0x10", false},  {"12abc", false}, {"1e400", false}, {"99999999999999999999", false}};
  for (const auto& c : cases) {
    const QString value = QLatin1String(c.value);
    EXPECT_EQ(Post("rmsearch_beta.php", search(value)).status, c.accepted ? 200 : 400) << "maxprice " << c.value;
    EXPECT_EQ(Post("getrange.php", range(value)).status, c.accepted ? 200 : 400) << "cost " << c.value;
  }
}

TEST_F(DemoHardening, PagesFarPastTheEndAreEmpty) {
  auto page = [&](const QString& n) {
    return Post("getrange.php", {{QStringLiteral("range"), QStringLiteral("ROS 3_")},
                                 {QStringLiteral("chars"), QStringLiteral("ROS 3_")},
                                 {QStringLiteral("score"), QStringLiteral("20")},
                                 {QStringLiteral("cost"), QStringLiteral("999999")},
                                 {QStringLiteral("page"), n},
                                 {QStringLiteral("emode"), QStringLiteral("d")}});
  };
  ASSERT_GT(page(QStringLiteral("0")).body.count("<p "), 0);
  // 107374183 pages of 20 overflow a 32-bit count back to page 0.
  for (const char* n : {"107374183", "214748364", "2147483647"}) {
    const HttpResponse reply = page(QLatin1String(n));
    EXPECT_EQ(reply.status, 200) << n;
    EXPECT_EQ(reply.body.count("<p "), 0) << n;
  }
  EXPECT_EQ(page(QStringLiteral("-1")).status, 400);
  EXPECT_EQ(page(QStringLiteral("99999999999")).status, 400);
}
