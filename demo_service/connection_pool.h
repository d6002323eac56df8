#pragma once

// How the demo service serves connections.
//
// cpp-httplib hands every accepted connection to one worker of its task queue,
// and the worker stays with that connection until it closes: an idle client
// holds a worker for the whole keep-alive time-out, and a client that sends its
// request a byte at a time, each byte within the read time-out, holds it for as
// long as it likes. With a small fixed pool a handful of such clients starve
// everybody else.
//
// So a new connection waits at a gate (request_gate.h), holding no worker,
// until its request has arrived whole; the pool grows with the requests ready to
// be served up to a generous ceiling; and a watchdog gives every connection a
// deadline for its request to arrive (and every response a deadline to be
// taken): a connection that misses it is shut down, which sends it on from the
// gate or ends a worker's blocking read. The time a handler spends working is
// not counted. The server serves one request per connection (no keep-alive), so
// no request after the first can be sent slowly past the gate.
//
// Header-only: compiled in the server's unit.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "demo_service/request_gate.h"

#ifdef __linux__
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace demo {

class ConnectionWatch {
 public:
  using Clock = std::chrono::steady_clock;

  struct Connection {
    int fd = -1;     // the server's descriptor, to recognise the socket
    int ownFd = -1;  // our duplicate: its number cannot be reused while we hold it
    sockaddr_storage peer{};
    socklen_t peerLength = 0;
    Clock::time_point since;  // when the client's current turn began
    bool serving = false;     // a handler runs: the service's time, not the client's
    bool cut = false;
  };

  explicit ConnectionWatch(std::chrono::milliseconds deadline) : deadline_(deadline) {
    watchdog_ = std::thread([this] { watch(); });
  }
  ~ConnectionWatch() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
    for (const auto& c : connections_) CloseOwn(c->ownFd);
  }
  ConnectionWatch(const ConnectionWatch&) = delete;
  ConnectionWatch& operator=(const ConnectionWatch&) = delete;

  void setPort(int port) { port_ = port; }

  // On the listening thread, right after an accept: finds the one socket on our
  // port that is not watched yet. Null when it cannot tell (the client already
  // left, or the platform cannot list descriptors); that connection then has
  // the read time-outs only.
  std::shared_ptr<Connection> adopt() {
#ifdef __linux__
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<Connection> found;
    int candidates = 0;
    while (const dirent* entry = ::readdir(dir)) {
      char* end = nullptr;
      const long fd = std::strtol(entry->d_name, &end, 10);
      if (end == entry->d_name || *end != '\0' || fd == ::dirfd(dir) || ownFds_.count(static_cast<int>(fd))) continue;
      auto c = std::make_shared<Connection>();
      c->fd = static_cast<int>(fd);
      if (!isOurs(*c) || watched(*c)) continue;
      ++candidates;
      found = c;
    }
    ::closedir(dir);
    if (candidates != 1) return nullptr;
    found->ownFd = ::fcntl(found->fd, F_DUPFD_CLOEXEC, 0);
    if (found->ownFd < 0) return nullptr;
    found->since = Clock::now();
    ownFds_.insert(found->ownFd);
    connections_.push_back(found);
    return found;
#else
    return nullptr;
#endif
  }

  // After the worker is done with the connection (the server closed its descriptor).
  void release(const std::shared_ptr<Connection>& c) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase(connections_, c);
    ownFds_.erase(c->ownFd);
    CloseOwn(c->ownFd);
  }

  // The connection the calling worker serves, if it is watched.
  static Connection*& Current() {
    static thread_local Connection* current = nullptr;
    return current;
  }

  // On the worker: a handler starts (true) or has finished (false), so the
  // response must be taken within the deadline.
  void serving(bool on) {
    turn(on);
  }
  // On the worker: a response went out; the next request has its own deadline.
  void responded() {
    turn(false);
  }

  // Ends every watched exchange at once (the service stops).
  void cutAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& c : connections_) cut(*c);
  }

 private:
  void turn(bool serving) {
    Connection* c = Current();
    if (!c) return;
    std::lock_guard<std::mutex> lock(mutex_);
    c->serving = serving;
    c->since = Clock::now();
  }

#ifdef __linux__
  // A connected socket whose local end is our listening port.
  bool isOurs(Connection& c) const {
    struct stat st {};
    if (::fstat(c.fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (::getsockname(c.fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || PortOf(local) != port_) return false;
    c.peerLength = sizeof c.peer;
    return ::getpeername(c.fd, reinterpret_cast<sockaddr*>(&c.peer), &c.peerLength) == 0;
  }

  static int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
  }
#endif

  // Already watched: the same descriptor number with the same peer. A number the
  // server closed and got again from the next accept has another peer.
  bool watched(const Connection& c) const {
    for (const auto& w : connections_) {
      if (w->fd == c.fd && w->peerLength == c.peerLength && std::memcmp(&w->peer, &c.peer, c.peerLength) == 0) {
        return true;
      }
    }
    return false;
  }

  static void CloseOwn(int fd) {
#ifdef __linux__
    ::close(fd);
#else
    (void)fd;  // nothing is adopted elsewhere
#endif
  }

  static void cut(Connection& c) {
    if (c.cut) return;
#ifdef __linux__
    ::shutdown(c.ownFd, SHUT_RDWR);
#endif
    c.cut = true;
  }

  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      wake_.wait_for(lock, std::chrono::milliseconds(100));
      const Clock::time_point now = Clock::now();
      for (const auto& c : connections_) {
        if (!c->serving && now - c->since > deadline_) cut(*c);
      }
    }
  }

  const std::chrono::milliseconds deadline_;
  int port_ = -1;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::vector<std::shared_ptr<Connection>> connections_;
  std::set<int> ownFds_;
  std::thread watchdog_;
};

// The server, with a listen backlog fit for bursts: cpp-httplib listens with a
// backlog of 5, and once that queue is full the kernel drops further connection
// attempts, which the clients retry only a second or more later.
class HttpServer : public httplib::Server {
 public:
  // After binding: a longer queue of connections waiting to be accepted.
  void widenBacklog(int backlog) {
#ifndef _WIN32
    const socket_t sock = svr_sock_;
    if (sock != INVALID_SOCKET) ::listen(sock, backlog);  // on a listening socket, updates the backlog
#else
    (void)backlog;
#endif
  }
};

// The server's task queue: a connection whose request has arrived gets a worker
// of its own, up to maxWorkers; beyond that, connections wait their turn (and
// their deadline runs).
class ConnectionPool : public httplib::TaskQueue {
 public:
  ConnectionPool(ConnectionWatch& watch, size_t maxWorkers) : watch_(watch), maxWorkers_(maxWorkers) {}
  ~ConnectionPool() override = default;

  void enqueue(std::function<void()> fn) override {
    Job job{std::move(fn), watch_.adopt()};
#ifdef __linux__
    // A connection we cannot watch goes straight to a worker, with the read
    // time-outs only.
    if (job.connection) {
      const int fd = job.connection->ownFd;
      return gate_.admit(fd, [this, job = std::move(job)]() mutable { dispatch(std::move(job)); });
    }
#endif
    dispatch(std::move(job));
  }

  // Sends on the connections still at the gate, finishes the queued ones, then
  // joins every worker.
  void shutdown() override {
#ifdef __linux__
    gate_.close();
#endif
    {
      std::lock_guard<std::mutex> lock(mutex_);
      shutdown_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

 private:
  struct Job {
    std::function<void()> fn;
    std::shared_ptr<ConnectionWatch::Connection> connection;
  };

  void dispatch(Job job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
      if (jobs_.size() > idle_ && workers_.size() < maxWorkers_) workers_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
  }

  void work() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ++idle_;
        wake_.wait(lock, [this] { return !jobs_.empty() || shutdown_; });
        --idle_;
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      ConnectionWatch::Current() = job.connection.get();
      job.fn();
      ConnectionWatch::Current() = nullptr;
      if (job.connection) watch_.release(job.connection);
    }
  }

  ConnectionWatch& watch_;
  const size_t maxWorkers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::thread> workers_;
  size_t idle_ = 0;
  bool shutdown_ = false;
#ifdef __linux__
  RequestGate gate_;  // first to go: it may still hand connections on
#endif
};

}  // namespace demo
