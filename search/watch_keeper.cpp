#include "search/watch_keeper.h"

#include <QDir>
#include <QLocale>
#include <QTimer>

#include "search/search_results.h"
#include "ui/exchange_runner.h"
#include "ui/page_host.h"

WatchKeeper::WatchKeeper(PageHost& host, QObject* parent) : QObject(parent), host_(host), next_(new QTimer(this)) {
  next_->setSingleShot(true);
  connect(next_, &QTimer::timeout, this, [this] { checking() ? checkNext() : startRound(); });
  const QString dir = host.platform().documentsDir;
  if (!dir.isEmpty()) path_ = QDir(dir).filePath(WatchesFileName());
}

void WatchKeeper::load() {
  if (loaded_) return;
  loaded_ = true;
  if (!path_.isEmpty()) watches_ = LoadWatchesFile(path_);
}

const std::vector<Watch>& WatchKeeper::watches() {
  load();
  return watches_;
}

Watch* WatchKeeper::find(const SearchRequest& search) {
  load();
  for (Watch& w : watches_) {
    if (SameSearch(w.search, search)) return &w;
  }
  return nullptr;
}

bool WatchKeeper::isWatched(const SearchRequest& search) {
  return find(search) != nullptr;
}

WatchKeeper::Added WatchKeeper::add(const SearchRequest& search, const QString& ageLabel,
                                    const std::vector<PlateData>& rows) {
  if (find(search)) return Added::Already;
  if (watches_.size() >= static_cast<size_t>(kMaxWatches)) return Added::Full;
  Watch watch;
  watch.search = search;
  watch.ageLabel = ageLabel;
  watch.plates = WatchedPlatesOf(rows, QLocale());
  watch.checked = host_.platform().now();
  watches_.push_back(std::move(watch));
  save();
  Q_EMIT changed();
  return Added::Yes;
}

void WatchKeeper::remove(const SearchRequest& search) {
  load();
  const auto before = watches_.size();
  std::erase_if(watches_, [&](const Watch& w) { return SameSearch(w.search, search); });
  if (watches_.size() == before) return;
  std::erase_if(queue_, [&](const SearchRequest& r) { return SameSearch(r, search); });
  save();
  Q_EMIT changed();
}

void WatchKeeper::opened(const SearchRequest& search) {
  Watch* watch = find(search);
  if (!watch || (!watch->hasNews() && watch->goneLastRound == 0)) return;
  Acknowledge(*watch);
  save();
  Q_EMIT changed();
}

int WatchKeeper::unseen() {
  load();
  int n = 0;
  for (const Watch& w : watches_) n += w.freshCount() + w.cheaperCount();
  return n;
}

void WatchKeeper::save() {
  if (path_.isEmpty()) return;
  const FileSaveResult result = SaveWatchesFile(path_, watches_);
  if (!result.saved) {
    // Rounds save again and again: the failure is said once a run.
    if (!saveFailureSaid_)
      host_.showMessage(SaveFailureMessage(QStringLiteral("watched searches"), path_, result.error));
    saveFailureSaid_ = true;
  } else if (!result.keptAsidePath.isEmpty()) {
    host_.showMessage(KeptAsideMessage(result, path_));
  }
}

void WatchKeeper::start() {
  if (started_) return;
  started_ = true;
  startRound();
}

void WatchKeeper::checkNow() {
  if (checking()) return;
  next_->stop();
  startRound();
}

void WatchKeeper::startRound() {
  load();
  queue_.clear();
  for (const Watch& w : watches_) queue_.push_back(w.search);
  spacingMs_ = host_.platform().watchSpacingMs;
  Q_EMIT changed();
  checkNext();
}

void WatchKeeper::roundOver() {
  queue_.clear();
  Q_EMIT changed();
  next_->start(host_.platform().watchRoundMs);
}

void WatchKeeper::checkNext() {
  if (queue_.empty()) {
    roundOver();
    return;
  }
  const SearchRequest search = queue_.front();
  queue_.pop_front();
  Exchange exchange = SearchExchange(search);
  // In the background: no overlay, and an unreachable service is not told.
  exchange.caption.clear();
  exchange.background = true;
  ExchangeSteps steps;
  inFlight_ = true;
  const auto after = [this] {
    inFlight_ = false;
    if (queue_.empty()) {
      roundOver();
    } else {
      next_->start(spacingMs_);
    }
  };
  steps.reply = [this, search, after](const QByteArray& body) {
    if (Watch* watch = find(search)) {
      try {
        const SearchResultData data = ParseSearchResults(body, search, QLocale());
        const RoundChange change = CompareRound(*watch, WatchedPlatesOf(data.rows, QLocale()), host_.platform().now());
        save();
        Q_EMIT changed();
        if (change.fresh > 0 || change.cheaper > 0) Q_EMIT found(search, change);
      } catch (const std::exception&) {
        watch->unreachable = host_.platform().now();
        save();
        Q_EMIT changed();
      }
    }
    after();
  };
  steps.failure = [this, search, after](const ServiceFailure& failure) {
    if (failure.kind == FailureKind::RateLimited) {
      // Asked too often: wait twice as long, then the same search again.
      spacingMs_ *= 2;
      queue_.push_front(search);
    } else if (Watch* watch = find(search)) {
      watch->unreachable = host_.platform().now();
      save();
      Q_EMIT changed();
    }
    after();
  };
  steps.offline = [this, search] {
    // The service cannot be reached: the round ends here, quietly; each watch
    // not checked keeps what it had and says when it could not be.
    inFlight_ = false;
    const QDateTime now = host_.platform().now();
    if (Watch* watch = find(search)) watch->unreachable = now;
    for (const SearchRequest& r : queue_) {
      if (Watch* watch = find(r)) watch->unreachable = now;
    }
    save();
    roundOver();
  };
  RunExchange(host_, this, exchange, std::move(steps));
}
