#include "tests/support/fake_service.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QUrl>
#include <chrono>

std::string FakeService::Request::header(const std::string& name) const {
  for (const auto& [k, v] : headers) {
    if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
  }
  return {};
}

FakeService::FakeService() : server_(std::make_unique<httplib::Server>()) {
  auto bind = [this](const std::string& method) {
    return [this, method](const httplib::Request& req, httplib::Response& res) { handle(method, &req, &res); };
  };
  server_->Get(".*", bind("GET"));
  server_->Post(".*", bind("POST"));
  server_->Put(".*", bind("PUT"));
  server_->Delete(".*", bind("DELETE"));
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeService::~FakeService() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

QString FakeService::baseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1/").arg(port_);
}

void FakeService::script(const std::string& name, Reply reply) {
  scriptSequence(name, {std::move(reply)});
}

void FakeService::scriptSequence(const std::string& name, std::vector<Reply> replies) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_[name] = std::move(replies);
  served_[name] = 0;
}

bool FakeService::hasScript(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return scripts_.count(name) > 0;
}

std::vector<FakeService::Request> FakeService::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

std::vector<FakeService::Request> FakeService::requests(const std::string& path) const {
  std::vector<Request> out;
  for (const Request& r : requests()) {
    if (r.path == path) out.push_back(r);
  }
  return out;
}

void FakeService::handle(const std::string& method, const void* rawReq, void* rawRes) {
  const auto& req = *static_cast<const httplib::Request*>(rawReq);
  auto& res = *static_cast<httplib::Response*>(rawRes);
  Request record;
  record.method = req.method == "HEAD" ? "HEAD" : method;
  record.path = req.path.size() > 0 && req.path[0] == '/' ? req.path.substr(1) : req.path;
  for (const auto& [k, v] : req.headers) record.headers.emplace(k, v);
  record.body = req.body;
  if (record.header("Content-Type").find("application/x-www-form-urlencoded") == 0) {
    QByteArray body = QByteArray::fromStdString(req.body);
    for (const QByteArray& pair : body.split('&')) {
      if (pair.isEmpty()) continue;
      const qsizetype eq = pair.indexOf('=');
      QByteArray name = eq < 0 ? pair : pair.left(eq);
      QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
      name.replace('+', ' ');
      value.replace('+', ' ');
      record.fields.emplace_back(QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value));
    }
  }
  Reply reply;
  bool scripted = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.push_back(record);
    const auto it = scripts_.find(record.path);
    if (it != scripts_.end() && !it->second.empty()) {
      size_t& n = served_[record.path];
      reply = it->second[std::min(n, it->second.size() - 1)];
      ++n;
      scripted = true;
    }
  }
  if (!scripted) {
    // The base URL answers the probe; anything else unscripted is unknown.
    reply.status = record.path.empty() ? 200 : 404;
    reply.body = record.path.empty() ? QByteArray("ok") : QByteArray("not found");
  }
  if (reply.delayMs > 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopped_; });
  }
  res.status = reply.status;
  if (reply.chunked) {
    auto body = std::make_shared<std::string>(reply.body.toStdString());
    res.set_chunked_content_provider(reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
      if (offset >= body->size()) {
        sink.done();
        return true;
      }
      const size_t n = std::min<size_t>(64 * 1024, body->size() - offset);
      return sink.write(body->data() + offset, n);
    });
    return;
  }
  res.set_content(reply.body.toStdString(), reply.contentType.c_str());
}

