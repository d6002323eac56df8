#pragma once

#include <QString>
#include <deque>
#include <iterator>
#include <map>

namespace demo {

// At most `count` events per key in any window of `seconds`. Times are the
// caller's, in seconds, so a test's clock drives it as well as the system's.
// Not thread-safe: the caller serialises wait-and-record.
class SlidingWindowLimit {
 public:
  SlidingWindowLimit(int count, qint64 seconds) : count_(count), seconds_(seconds) {}

  // Seconds until the key may act again; 0 when it may now.
  qint64 wait(const QString& key, qint64 now) {
    forget(now);
    const auto it = events_.find(key);
    if (it == events_.end() || static_cast<int>(it->second.size()) < count_) return 0;
    // The event whose leaving the window frees a place.
    return it->second[it->second.size() - count_] + seconds_ - now;
  }

  void record(const QString& key, qint64 now) { events_[key].push_back(now); }

 private:
  // Drops the events that have left the window and the keys left with none, so
  // only what can still count is kept.
  void forget(qint64 now) {
    for (auto it = events_.begin(); it != events_.end();) {
      std::deque<qint64>& times = it->second;
      while (!times.empty() && now - times.front() >= seconds_) times.pop_front();
      it = times.empty() ? events_.erase(it) : std::next(it);
    }
  }

  const int count_;
  const qint64 seconds_;
  std::map<QString, std::deque<qint64>> events_;
};

}  // namespace demo
