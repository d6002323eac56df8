#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

// A real HTTP server on 127.0.0.1 (ephemeral port) answering scripted replies per
// script name and recording every request it receives.
class FakeService {
 public:
  struct Reply {
    int status = 200;
    QByteArray body;
    int delayMs = 0;  // held back this long (or until the service stops)
    std::string contentType = "text/xml; charset=utf-8";
    bool chunked = false;  // sent without a length, in pieces
  };

  struct Request {
    std::string method;
    std::string path;  // without the leading "/"
    std::multimap<std::string, std::string> headers;
    std::vector<std::pair<QString, QString>> fields;  // form fields in order
    std::string body;
    std::string header(const std::string& name) const;
  };

  FakeService();
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  QString baseUrl() const;  // "http://127.0.0.1:<port>/"
  int port() const { return port_; }

  // The reply for a script name ("age_data.php"; "" is the base URL itself).
  // Several replies for one name are served in turn; the last one repeats.
  void script(const std::string& name, Reply reply);
  void scriptSequence(const std::string& name, std::vector<Reply> replies);
  bool hasScript(const std::string& name) const;

  std::vector<Request> requests() const;
  std::vector<Request> requests(const std::string& path) const;
  size_t count(const std::string& path) const { return requests(path).size(); }

 private:
  void handle(const std::string& method, const void* req, void* res);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::map<std::string, std::vector<Reply>> scripts_;
  std::map<std::string, size_t> served_;
  std::vector<Request> log_;
};
