#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <vector>

#include "search/watches.h"

class PageHost;
class QTimer;

// The watched searches of this run, kept in step with their file, and checked
// for the user: after the start-up load and then every hour, one search at a
// time with a pause between them, in the background (no overlay, nothing in the
// search history, nothing the user sees changes until a reply is compared).
// "Too many requests" doubles the pause and tries the same search again; a
// service that cannot be reached ends the round quietly, each watch keeping
// what it had and saying when it could not be checked.
class WatchKeeper : public QObject {
  Q_OBJECT
 public:
  WatchKeeper(PageHost& host, QObject* parent);

  const std::vector<Watch>& watches();
  enum class Added { Yes, Full, Already };
  // Keeps a search with the plates of its reply as already seen.
  Added add(const SearchRequest& search, const QString& ageLabel, const std::vector<PlateData>& rows);
  bool isWatched(const SearchRequest& search);
  void remove(const SearchRequest& search);
  // The user has looked at the watch's plates: none is new or cheaper any more.
  void opened(const SearchRequest& search);
  // New and cheaper plates the user has not looked at yet, over every watch.
  int unseen();

  // The start-up load is over: the first round now, then one every hour.
  void start();
  // "Check now": a round at once, unless one is under way.
  void checkNow();
  bool checking() const { return inFlight_ || !queue_.empty(); }

 Q_SIGNALS:
  void changed();
  // A round found new or cheaper plates for a watch.
  void found(const SearchRequest& search, const RoundChange& change);

 private:
  void load();
  void save();
  void startRound();
  void checkNext();
  void roundOver();
  Watch* find(const SearchRequest& search);

  PageHost& host_;
  QString path_;
  bool loaded_ = false;
  bool started_ = false;
  std::vector<Watch> watches_;
  // The searches of the round still to be checked, in turn.
  std::deque<SearchRequest> queue_;
  bool inFlight_ = false;
  int spacingMs_ = 0;
  // The one timer: the next search of a round, or the next round.
  QTimer* next_;
  bool saveFailureSaid_ = false;
};
