#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Stops one exchange from another thread. The window sets it (Esc, a page going
// away, the window closing); the transfer reads it while it waits on the network
// and is woken by it, so it ends at once rather than at its time-out.
class CancelFlag {
 public:
  // Any thread. Wakes the transfer waiting on the network, if one is.
  void cancel();
  bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }

  // The transfer in progress says how to wake it while it waits; an empty
  // function when it no longer waits. Once this returns, the earlier waker is
  // never called again, so what it points at may go.
  void setWaker(std::function<void()> wake);

 private:
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  std::function<void()> wake_;
};

using CancelHandle = std::shared_ptr<CancelFlag>;
