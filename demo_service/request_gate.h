#pragma once

// Keeps each new connection away from the workers until its request is waiting
// whole in the socket.
//
// A worker of the HTTP library reads a request as it arrives, so a client that
// sends its request a byte at a time holds a worker the whole while, and a crowd
// of such clients holds them all. Here one thread watches every new connection
// with epoll and peeks (reading nothing away) at what has arrived; only when the
// head of the request, and a small body with it, is there does a worker get the
// connection, and then it reads without waiting. Slow clients cost a socket,
// not a worker, until the connection's deadline closes them.
//
// Header-only: compiled in the server's unit.

#include <cstddef>
#include <string_view>

#ifdef __linux__
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#endif

namespace demo {

// How much of a request the gate looks at. A head, or a head and its body, that
// does not fit goes to a worker once this much has arrived; the server's own
// limits and time-outs deal with it from there.
inline constexpr size_t kGateBytes = 16 * 1024;

// Whether `bytes`, the start of what a client sent, holds as much of a request
// as a worker should wait for: the head up to its empty line, and the body when
// the head gives its length and it fits within kGateBytes. A head that asks for
// "100 Continue" sends its body only after the reply, and a chunked or otherwise
// unusual head is refused by the server without its body: these go as soon as
// the head is there.
inline bool RequestArrived(std::string_view bytes) {
  size_t headEnd = bytes.find("\r\n\r\n");
  size_t bodyStart = headEnd == std::string_view::npos ? headEnd : headEnd + 4;
  if (const size_t bare = bytes.find("\n\n"); bare != std::string_view::npos && bare < headEnd) {
    headEnd = bare;
    bodyStart = bare + 2;
  }
  if (headEnd == std::string_view::npos) return bytes.size() >= kGateBytes;

  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto named = [&](std::string_view field, std::string_view name) {
    if (field.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      if (lower(field[i]) != name[i]) return false;
    }
    return true;
  };
  auto trimmed = [](std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
  };

  std::string_view head = bytes.substr(0, headEnd);
  bool lengthGiven = false;
  size_t length = 0;
  for (size_t lineStart = head.find('\n'); lineStart != std::string_view::npos;) {
    const size_t next = head.find('\n', lineStart + 1);
    const std::string_view line =
        head.substr(lineStart + 1, next == std::string_view::npos ? std::string_view::npos : next - lineStart - 1);
    lineStart = next;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (named(name, "expect") || named(name, "transfer-encoding")) return true;
    if (!named(name, "content-length")) continue;
    if (lengthGiven || value.empty() || value.size() > 9) return true;  // the server refuses it
    for (const char c : value) {
      if (c < '0' || c > '9') return true;
      length = length * 10 + static_cast<size_t>(c - '0');
    }
    lengthGiven = true;
  }
  if (!lengthGiven || bodyStart + length > kGateBytes) return true;
  return bytes.size() - bodyStart >= length;
}

#ifdef __linux__

class RequestGate {
 public:
  RequestGate() {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = nullptr;  // the wake-up, not a connection
    if (epoll_ >= 0 && wake_ >= 0 && ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event) == 0) {
      thread_ = std::thread([this] { run(); });
    }
  }
  ~RequestGate() {
    close();
    if (wake_ >= 0) ::close(wake_);
    if (epoll_ >= 0) ::close(epoll_);
  }
  RequestGate(const RequestGate&) = delete;
  RequestGate& operator=(const RequestGate&) = delete;

  // Calls `ready` once, on the gate's thread, when the request on the socket
  // `fd` has arrived or the socket has closed or failed; at once when the gate
  // cannot watch it. The caller keeps `fd` open until then.
  void admit(int fd, std::function<void()> ready) {
    if (!thread_.joinable()) return ready();
    auto entry = std::make_unique<Waiting>(Waiting{fd, std::move(ready)});
    Waiting* key = entry.get();
    epoll_event event{};
    // Edge-triggered: one event for each new arrival, not one for as long as
    // unread bytes wait (the gate reads nothing away).
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    event.data.ptr = key;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!stopping_) {
        waiting_.emplace(key, std::move(entry));
        if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) == 0) return;
        entry = std::move(waiting_[key]);
        waiting_.erase(key);
      }
    }
    entry->ready();
  }

  // Stops watching: every connection still waiting goes on as it is.
  void close() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      stopping_ = true;
    }
    if (thread_.joinable()) {
      const uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
      thread_.join();
    }
    std::map<Waiting*, std::unique_ptr<Waiting>> left;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      left.swap(waiting_);
    }
    for (auto& [key, entry] : left) {
      ::epoll_ctl(epoll_, EPOLL_CTL_DEL, entry->fd, nullptr);
      entry->ready();
    }
  }

 private:
  struct Waiting {
    int fd;
    std::function<void()> ready;
  };

  void run() {
    std::vector<char> buffer(kGateBytes);
    epoll_event events[64];
    for (;;) {
      const int n = ::epoll_wait(epoll_, events, 64, -1);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return;
      for (int i = 0; i < n; ++i) {
        if (!events[i].data.ptr) return;  // closing
        std::unique_ptr<Waiting> done;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          const auto it = waiting_.find(static_cast<Waiting*>(events[i].data.ptr));
          if (it == waiting_.end()) continue;
          const ssize_t got = ::recv(it->second->fd, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
          if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
          if (got > 0 && !RequestArrived({buffer.data(), static_cast<size_t>(got)})) continue;
          // Whole, closed or failed: a worker takes it from here. Closing our
          // descriptor later would not end the registration, since the server
          // holds the same socket open.
          ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second->fd, nullptr);
          done = std::move(it->second);
          waiting_.erase(it);
        }
        done->ready();
      }
    }
  }

  int epoll_ = -1;
  int wake_ = -1;
  std::mutex mutex_;
  bool stopping_ = false;
  std::map<Waiting*, std::unique_ptr<Waiting>> waiting_;
  std::thread thread_;
};

#endif

}  // namespace demo
