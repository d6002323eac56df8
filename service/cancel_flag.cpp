#include "service/cancel_flag.h"

void CancelFlag::cancel() {
  cancelled_.store(true, std::memory_order_release);
  const std::lock_guard<std::mutex> lock(mutex_);
  if (wake_) wake_();
}

void CancelFlag::setWaker(std::function<void()> wake) {
  const std::lock_guard<std::mutex> lock(mutex_);
  wake_ = std::move(wake);
  // Cancelled before the transfer began to wait: it sees the flag itself.
}
