// Faults found by probing the demo service, each pinned by a test.
#include <QXmlStreamReader>
#include <thread>

#include "demo_service/replies.h"
#include "demo_service/request_gate.h"
#include "tests/demo/demo_fixture.h"
#include "tests/demo/raw_socket.h"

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

// Sends one search request over a plain socket and returns the status line of the reply.
std::string SearchStatus(int port, const QByteArray& headers, const QByteArray& body) {
  RawSocket socket(port);
  socket.send("POST /rmsearch_beta.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers + "\r\n" +
              body);  // the service may stop reading early, so a failed send is no failure
  socket.closedWithin(std::chrono::seconds(10));
  return socket.received().left(socket.received().indexOf('\r')).toStdString();
}

// The bytes as the HTTP library's own encoder packs them.
QByteArray Packed(httplib::detail::compressor&& encoder, const QByteArray& bytes) {
  std::string packed;
  encoder.compress(bytes.constData(), static_cast<size_t>(bytes.size()), true, [&](const char* data, size_t n) {
    packed.append(data, n);
    return true;
  });
  return QByteArray::fromStdString(packed);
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

TEST_F(DemoHardening, BodiesOverTheLimitAreRefused) {
  auto statusOf = [&](const QByteArray& headers, const QByteArray& body) {
    return SearchStatus(port(), headers, body);
  };
  auto sized = [](const char* type, qsizetype bytes) {
    return QByteArray("Content-Type: ") + type + "\r\nContent-Length: " + QByteArray::number(bytes) + "\r\n";
  };
  const struct {
    const char* type;
    qsizetype bytes;
    const char* status;
  } cases[] = {
      {"application/octet-stream", 60 * 1024, "HTTP/1.1 400 Bad Request"},  // read, then refused as no search
      {"application/octet-stream", 65 * 1024, "HTTP/1.1 413 Payload Too Large"},
      {"text/plain", 1024 * 1024, "HTTP/1.1 413 Payload Too Large"},
      {"application/x-www-form-urlencoded", 1024 * 1024, "HTTP/1.1 413 Payload Too Large"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(statusOf(sized(c.type, c.bytes), QByteArray(c.bytes, 'x')), c.status) << c.type << " " << c.bytes;
  }
  // A chunked body has no length to check up front: it is refused outright.
  QByteArray chunks;
  for (int i = 0; i < 64; ++i) chunks += "4000\r\n" + QByteArray(16 * 1024, 'x') + "\r\n";
  EXPECT_EQ(statusOf("Content-Type: application/octet-stream\r\nTransfer-Encoding: chunked\r\n", chunks + "0\r\n\r\n"),
            "HTTP/1.1 411 Length Required");
  // The client's own forms are far below the limit.
  EXPECT_EQ(Post("rmsearch_beta.php", SearchFields(QStringLiteral("ROSE"), 2, 3000)).status, 200);
}

TEST_F(DemoHardening, CompressedBodiesAreRefusedUnread) {
  // Each body unpacks to a search the service would answer, or to far more than
  // the body limit; unpacked, the limit would only see the few bytes on the wire.
  const QByteArray form = HttpClient::EncodeForm(SearchFields(QStringLiteral("ROSE"), 2, 3000));
  const QByteArray bomb(8 * 1024 * 1024, 'x');
  const struct {
    const char* encoding;
    QByteArray body;
  } cases[] = {
      {"gzip", Packed(httplib::detail::gzip_compressor(), form)},
      {"deflate", qCompress(form).mid(4)},  // a zlib stream, without Qt's length prefix
      {"br", Packed(httplib::detail::brotli_compressor(), form)},
      {"identity", form},
      {"gzip", Packed(httplib::detail::gzip_compressor(), bomb)},
  };
  for (const auto& c : cases) {
    ASSERT_LT(c.body.size(), 64 * 1024) << c.encoding;
    const QByteArray headers =
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Encoding: " + QByteArray(c.encoding) +
        "\r\nContent-Length: " + QByteArray::number(c.body.size()) + "\r\n";
    EXPECT_EQ(SearchStatus(port(), headers, c.body), "HTTP/1.1 415 Unsupported Media Type")
        << c.encoding << ", " << c.body.size() << " bytes";
  }
  // The same search sent plainly is answered.
  EXPECT_EQ(SearchStatus(port(),
                         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                             QByteArray::number(form.size()) + "\r\n",
                         form),
            "HTTP/1.1 200 OK");
}

TEST_F(DemoHardening, ATricklingClientIsCutOff) {
  demo::ServiceOptions options;
  options.requestDeadlineMs = 1000;
  Start(options);
  RawSocket slow(port());
  ASSERT_TRUE(slow.connected());
  ASSERT_TRUE(slow.send("GET /age_data.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
  // One byte every 300 ms keeps within any read time-out; only the deadline ends it.
  bool closed = false;
  for (int i = 0; i < 50 && !closed; ++i) closed = slow.closedWithin(std::chrono::milliseconds(300)) || !slow.send("a");
  EXPECT_TRUE(closed);
  // The service itself carries on.
  HttpClient client({5000, 10000});
  EXPECT_EQ(client.get(base + QStringLiteral("age_data.php")).status, 200);
}

TEST_F(DemoHardening, ARequestSentInPiecesIsAnsweredOnceWhole) {
  const QByteArray form = HttpClient::EncodeForm(SearchFields(QStringLiteral("ROSE"), 2, 3000));
  const QByteArray post =
      "POST /rmsearch_beta.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
      QByteArray::number(form.size()) + "\r\n";
  const struct {
    const char* what;
    std::vector<QByteArray> pieces;  // sent 100 ms apart
    bool waitsForContinue;           // the last piece goes only after "100 Continue"
  } cases[] = {
      {"a head in three pieces", {"HEAD / HT", "TP/1.1\r\nHost: 127.", "0.0.1\r\n\r\n"}, false},
      {"a head, then its body", {post + "\r\n", form}, false},
      {"a head and half its body, then the rest", {post + "\r\n" + form.left(10), form.mid(10)}, false},
      {"a body sent after 100 Continue", {post + "Expect: 100-continue\r\n\r\n", form}, true},
  };
  for (const auto& c : cases) {
    RawSocket socket(port());
    ASSERT_TRUE(socket.connected()) << c.what;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      if (i + 1 == c.pieces.size() && c.waitsForContinue) {
        EXPECT_TRUE(socket.receivedWithin("HTTP/1.1 100 Continue\r\n\r\n", std::chrono::seconds(5))) << c.what;
      } else if (i > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      ASSERT_TRUE(socket.send(c.pieces[i])) << c.what;
    }
    // Far within the service's deadline for a request to arrive.
    socket.closedWithin(std::chrono::seconds(5));
    const QByteArray reply = socket.received();
    EXPECT_TRUE(reply.contains("HTTP/1.1 200 OK")) << c.what << ": " << reply.left(200).toStdString();
    EXPECT_TRUE(reply.contains("Connection: close")) << c.what;  // one request per connection
  }
}

TEST(DemoRequestGate, WaitsForTheHeadAndASmallBody) {
  const std::string big(demo::kGateBytes, 'x');
  const struct {
    std::string bytes;
    bool arrived;
  } cases[] = {
      {"", false},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n", false},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", true},
      {"GET / HTTP/1.1\nHost: 127.0.0.1\n\n", true},
      {"GET / HTTP/1.1\r\nX-Slow: " + big, true},  // a head this long goes on to be refused
      {"POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcd", false},
      {"POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcde", true},
      {"POST /a HTTP/1.1\r\ncontent-length:5 \r\n\r\nabcde", true},
      {"POST /a HTTP/1.1\r\nCONTENT-LENGTH: 5\r\n\r\nabc", false},
      {"POST /a HTTP/1.1\r\nContent-Length: 0\r\n\r\n", true},
      {"POST /a HTTP/1.1\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n", true},
      {"POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", true},
      {"POST /a HTTP/1.1\r\nContent-Length: 1048576\r\n\r\nabc", true},  // over the limit: refused at once
      {"POST /a HTTP/1.1\r\nContent-Length: 5x\r\n\r\nabc", true},
      {"POST /a HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\nabc", true},
      {"POST /a HTTP/1.1\r\nX-Content-Length: 5\r\n\r\nabc", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(demo::RequestArrived(c.bytes), c.arrived) << c.bytes.substr(0, 80);
  }
}
