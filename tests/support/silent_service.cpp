#include "tests/support/silent_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

SilentService::SilentService() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 64) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    return;
  }
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] {
    while (!stopping_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      const std::lock_guard<std::mutex> lock(mutex_);
      connections_.emplace_back([this, fd] { serve(fd); });
    }
  });
}

SilentService::~SilentService() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& t : connections_) t.join();
  if (listener_ >= 0) ::close(listener_);
}

QString SilentService::baseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1/").arg(port_);
}

std::vector<std::string> SilentService::held() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

void SilentService::serve(int fd) {
  std::string request;
  bool holding = false;
  while (!stopping_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      // The client hung up: on a request held, that is the client giving up.
      if (holding) ++abandoned_;
      break;
    }
    if (holding) continue;  // a body, or more: nothing is ever answered
    request.append(buffer, static_cast<size_t>(n));
    const size_t end = request.find("\r\n\r\n");
    if (end == std::string::npos) continue;
    const std::string line = request.substr(0, request.find("\r\n"));
    if (line.rfind("HEAD ", 0) == 0) {
      static const char kOk[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
      ::send(fd, kOk, sizeof kOk - 1, MSG_NOSIGNAL);
      request.erase(0, end + 4);
      continue;
    }
    holding = true;
    const std::lock_guard<std::mutex> lock(mutex_);
    held_.push_back(line);
  }
  ::close(fd);
}
