// The valuation script read the way the client reads it: the root's child
// elements by name, each value the element's text.
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>

#include "tests/demo/demo_fixture.h"

namespace {

class DemoValuation : public DemoFixture {
 protected:
  // The root's children by name, or {"xml error", message} when the reply is
  // not well-formed.
  std::map<QString, QString> Value(const QString& plate, const QString& word) {
    const QByteArray body =
        Post("value_v2.php", {{QStringLiteral("plate"), plate}, {QStringLiteral("word"), word}}).body;
    std::map<QString, QString> elements;
    QXmlStreamReader xml(body);
    xml.readNextStartElement();
    while (xml.readNextStartElement()) {
      const QString name = xml.name().toString();
      elements[name] = xml.readElementText();
    }
    if (xml.hasError()) return {{QStringLiteral("xml error"), xml.errorString()}};
    return elements;
  }
  static double Pounds(const QString& text) { return QString(text).remove(QLatin1Char(',')).toDouble(); }
};

}  // namespace

TEST_F(DemoValuation, ValuesEveryRegistrationForAWord) {
  const struct {
    const char* plate;
    const char* word;
    const char* shownPlate;
    const char* format;
    const char* headline;
  } cases[] = {
      {"OIW 1", "OIW", "OIW 1", "Northern Ireland", "OIW 1 is a close reading of OIW"},
      {"ros3", "rose", "ROS 3", "Dateless", "ROS 3 is a close reading of ROSE"},
      {"5 MTH", "SMITH", "5 MTH", "Dateless", "5 MTH is a fair reading of SMITH"},
      {"AMM 3", "EMMA", "AMM 3", "Dateless", "AMM 3 reads as EMMA in a mirror"},
      {"AB12 CDE", "ROSE", "AB12 CDE", "Current", "AB12 CDE does not read as ROSE"},
      {"A123 BCD", "ABC", "A123 BCD", "Prefix", "A123 BCD does not read as ABC"},
      {"ABC 123A", "ABC", "ABC 123A", "Suffix", "ABC 123A does not read as ABC"},
      {"OZ 12", "OZ", "OZ 12", "Northern Ireland", "OZ 12 is a fair reading of OZ"},
      {"A 1", "A1", "A 1", "Dateless", "A 1 is an exact spelling of A1"},
  };
  for (const auto& c : cases) {
    std::map<QString, QString> v = Value(QLatin1String(c.plate), QLatin1String(c.word));
    const std::string what = std::string(c.plate) + " / " + c.word;
    ASSERT_EQ(v.count(QStringLiteral("error")), 0u) << what << ": " << v[QStringLiteral("error")].toStdString();
    EXPECT_EQ(v.size(), 10u) << what;
    EXPECT_EQ(v[QStringLiteral("headline")], QLatin1String(c.headline)) << what;
    EXPECT_EQ(v[QStringLiteral("plate")], QLatin1String(c.shownPlate)) << what;
    EXPECT_EQ(v[QStringLiteral("word")], QString::fromLatin1(c.word).toUpper()) << what;
    EXPECT_EQ(v[QStringLiteral("format")], QLatin1String(c.format)) << what;
    // Pounds as display text without the pound sign, low <= mid <= high.
    const QRegularExpression pounds(QStringLiteral("^\\d{1,3}(,\\d{3})*$"));
    for (const char* e : {"estimate_low", "estimate_mid", "estimate_high"}) {
      EXPECT_TRUE(pounds.match(v[QLatin1String(e)]).hasMatch())
          << what << " " << e << "=" << v[QLatin1String(e)].toStdString();
    }
    EXPECT_GT(Pounds(v[QStringLiteral("estimate_low")]), 0) << what;
    EXPECT_LT(Pounds(v[QStringLiteral("estimate_low")]), Pounds(v[QStringLiteral("estimate_mid")])) << what;
    EXPECT_LT(Pounds(v[QStringLiteral("estimate_mid")]), Pounds(v[QStringLiteral("estimate_high")])) << what;
    EXPECT_EQ(v[QStringLiteral("comparable_count")], QStringLiteral("24")) << what;
    EXPECT_TRUE(v[QStringLiteral("basis")].contains(QStringLiteral("24 similar"))) << what;
    EXPECT_FALSE(v[QStringLiteral("disclaimer")].isEmpty()) << what;
  }
  // A plate is worth at least as much for a word it reads as, and more when it spells it.
  auto mid = [&](const char* plate, const char* word) {
    return Pounds(Value(QLatin1String(plate), QLatin1String(word))[QStringLiteral("estimate_mid")]);
  };
  EXPECT_GE(mid("ROS 3", "ROSE"), mid("ROS 3", "KIM"));
  EXPECT_GT(mid("A 1", "A1"), mid("A 1", "KIM"));
}

TEST_F(DemoValuation, AnythingButARegistrationAnswersTheErrorElementAlone) {
  const struct {
    QString plate;
    QString word;
  } cases[] = {
      {QStringLiteral("KIM 0"), QStringLiteral("KIM")},
      {QStringLiteral("QQQQ"), QStringLiteral("Q")},
      {QStringLiteral("KIQ 1"), QStringLiteral("KIM")},
      {QStringLiteral("AB12 CD"), QStringLiteral("ROSE")},
      {QString(), QStringLiteral("ROSE")},
      {QStringLiteral("ROS 3"), QString()},
      {QStringLiteral("ROS 3"), QStringLiteral("--")},
      {QStringLiteral("R\x01OS\n3"), QStringLiteral("ROSE")},
      {QString(5000, QLatin1Char('A')), QStringLiteral("A")},
  };
  for (const auto& c : cases) {
    const std::map<QString, QString> v = Value(c.plate, c.word);
    ASSERT_EQ(v.size(), 1u) << c.plate.left(20).toStdString();
    EXPECT_FALSE(v.at(QStringLiteral("error")).isEmpty());
    EXPECT_LE(v.at(QStringLiteral("error")).size(), 80);
  }
}
