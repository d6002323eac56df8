#pragma once

#include <QString>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A service on 127.0.0.1 that answers the connectivity probe (HEAD) at once and
// never answers anything else: what a client meets when the service hangs. It
// notes each request it holds and when the client gives up on it (closes the
// connection), so a test can see that a cancelled transfer really stopped.
class SilentService {
 public:
  SilentService();
  ~SilentService();
  SilentService(const SilentService&) = delete;
  SilentService& operator=(const SilentService&) = delete;

  QString baseUrl() const;
  // Requests held unanswered so far (request lines, e.g. "POST /rmsearch_beta.php HTTP/1.1").
  std::vector<std::string> held() const;
  // How many of them the client has hung up on.
  int abandoned() const { return abandoned_.load(); }

 private:
  void serve(int fd);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> abandoned_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> held_;
  std::thread acceptor_;
  std::vector<std::thread> connections_;
};
