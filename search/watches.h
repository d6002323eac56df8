#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

#include "search/search_request.h"
#include "service/ini_file.h"
#include "service/plate_data.h"

// Watched searches: a search's criteria kept with the plates its reply held,
// searched again now and then, so that new plates and lower prices are found
// for the user. Pure logic and the file; the checking and the view are the
// Search page's.

inline constexpr int kMaxWatches = 20;
inline constexpr int kMaxWatchedPlates = 100;

QString WatchesFileName();  // "tarnwick_watches.ini"

// One plate a watch has seen, as its row showed it.
struct WatchedPlate {
  PlateData row;       // the plate as a row of a list shows it
  double price = 0;    // what it cost when last seen
  bool fresh = false;  // new since the user last opened the watch
  // The price it had when first found cheaper since the user last looked; none
  // when it has not dropped.
  std::optional<double> was;

  bool operator==(const WatchedPlate&) const = default;
};

struct Watch {
  SearchRequest search;  // word, budget, accuracy, vehicle age (maxAge)
  QString ageLabel;      // the vehicle-age row as the list showed it, for the criteria in words
  std::vector<WatchedPlate> plates;
  QDateTime checked;      // the last round that reached the service
  QDateTime unreachable;  // the last round that could not; null when the last one did
  int goneLastRound = 0;

  int freshCount() const;
  int cheaperCount() const;
  bool hasNews() const { return freshCount() > 0 || cheaperCount() > 0; }
};

// What a round found for one watch.
struct RoundChange {
  int fresh = 0;
  int cheaper = 0;
  int gone = 0;
  bool operator==(const RoundChange&) const = default;
};

// The single plates of a reply as a watch keeps them (ranges are not plates a
// buyer can take: they are left out), at most 100, prices as numbers.
std::vector<WatchedPlate> WatchedPlatesOf(const std::vector<PlateData>& rows, const QLocale& locale);

// Compares a new reply with what the watch has seen and keeps the reply's
// plates: a registration not seen before is new; a lower price is cheaper (the
// price it was is kept until the user looks); a plate no longer offered is gone.
// Marks from earlier rounds the user has not seen yet stay.
RoundChange CompareRound(Watch& watch, const std::vector<WatchedPlate>& now, const QDateTime& when);

// The user has looked at the watch: nothing is new or cheaper any more.
void Acknowledge(Watch& watch);

// Two watches of the same search (word, budget, accuracy, vehicle age).
bool SameSearch(const SearchRequest& a, const SearchRequest& b);

// "ROSE · up to £3,000 · medium · any age" (the budget, the accuracy and the
// vehicle-age row in words).
QString CriteriaInWords(const Watch& watch, const QLocale& locale);
// "2 new · 1 cheaper", "1 gone", or "no change".
QString ChangesInWords(const Watch& watch);
// "Checked 14:05" (today) or "Checked 12 Dec, 14:05"; "Could not reach the
// service at 14:05" when the last round could not; "Not checked yet".
QString CheckedInWords(const Watch& watch, const QDateTime& now);
// The row line of a watched plate: "New", "Was £2,700.00", "New · was …" or the usual "Buy it now for:".
QString WatchedPlateMark(const WatchedPlate& plate, const QLocale& locale);
// A desktop notification's text for what a round found: "ROSE: 2 new plates, 1 cheaper".
QString NewsInWords(const QString& word, const RoundChange& change);

// Reads the watches file: at most 20 watches of at most 100 plates each, every
// criterion one the form offers (others take the form's default), words and
// registrations within their bounds, no control characters. A missing or
// unreadable file reads as no watches.
std::vector<Watch> LoadWatchesFile(const QString& path);
// Rewrites the file the careful way: a temporary file renamed into place, the
// previous file kept on failure, an unreadable file kept aside.
FileSaveResult SaveWatchesFile(const QString& path, const std::vector<Watch>& watches, const FileWriter& write = {});
