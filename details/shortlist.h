#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

#include "details/fair_price.h"
#include "service/ini_file.h"
#include "service/plate_data.h"

// The plates a user keeps while comparing, newest first, at most 200. Each keeps
// what its row showed when it was saved.
inline constexpr int kMaxShortlistEntries = 200;

QString ShortlistFileName();  // "tarnwick_shortlist.ini"

struct ShortlistEntry {
  QString registration;  // as issued, "ROS 3"
  QString word;          // the word it was found for; may be empty
  QString price;         // the price line as shown, "£2,600.00"
  SourceIcon source = SourceIcon::None;
  QString link;
  QDate saved;
  // The valuation for its word when it was last valued; none when it never was.
  std::optional<ValuationFigures> valuation = std::nullopt;

  bool operator==(const ShortlistEntry&) const = default;

  // What it costs to own as its row showed it ("£2,600.00"); none without a price.
  std::optional<double> cost() const;
  // How far that sits from the typical price, in percent; none without both.
  std::optional<int> percentFromTypical() const;
};

// The orders the shortlist can be shown in: newest kept first, cheapest to own
// first, or the best price for its valuation first. Entries without a figure to
// sort by come last, newest first.
enum class ShortlistOrder { Kept, Cost, VsTypical };
QString ShortlistOrderName(ShortlistOrder order);  // "Kept", "Cost", "VsTypical", as the file writes them
std::vector<ShortlistEntry> SortedShortlist(std::vector<ShortlistEntry> entries, ShortlistOrder order);
// "+8%", "-12%", "0%"; empty for none.
QString SignedPercent(const std::optional<int>& percent);

// The day a plate was kept, as rows show it: "12 Dec 2026"; empty when unknown.
QString SavedText(const QDate& saved);

// A row value for the entry, drawn like any other single plate; its second line
// says what the plate was kept for ("For ROSE"), or when, if it was kept for no word.
PlateData ShortlistRowData(const ShortlistEntry& entry);

class Shortlist {
 public:
  const std::vector<ShortlistEntry>& entries() const { return entries_; }
  bool contains(const QString& registration) const;
  // Keeps a plate's newest valuation figures; false when it is not on the list.
  bool setValuation(const QString& registration, const ValuationFigures& figures);
  // Puts the entry on top (an older entry for the same registration goes). A
  // list of 200 takes no new registration: nothing is dropped to make room.
  enum class Added { Yes, Full };
  Added add(const ShortlistEntry& entry);
  // False when the registration was not on the list.
  bool remove(const QString& registration);

  void setEntries(std::vector<ShortlistEntry> entries);

 private:
  std::vector<ShortlistEntry> entries_;
  // The registrations on the list, without spaces and in capitals: every row of
  // every list asks whether it is starred.
  QSet<QString> keys_;
};

// Reads the "Shortlist" section: Count, then RegistrationN, WordN, PriceN, SourceN,
// LinkN, SavedN (yyyy-MM-dd) and, once valued, LowN, TypicalN and HighN for each
// N below Count that has a registration, in index order; repeats and entries
// past 200 dropped. A missing or unreadable file reads as an empty list.
std::vector<ShortlistEntry> LoadShortlistFile(const QString& path);
// The order the user chose ("Order" in the same section); Kept when none.
ShortlistOrder LoadShortlistOrder(const QString& path);

// Rewrites the section through a temporary file renamed into place; other
// sections are kept, an unreadable file is kept aside, and a failed save leaves
// the previous file as it was.
FileSaveResult SaveShortlistFile(const QString& path, const std::vector<ShortlistEntry>& entries,
                                 ShortlistOrder order = ShortlistOrder::Kept, const FileWriter& write = {});

// The list as CSV (RFC 4180): a header row
// "Registration,Word,Price,Source,Link,Saved,Low,Typical,High,vs typical" (the
// last four empty for a plate never valued),
// CRLF line ends, fields quoted when they hold a comma, a quote or a line break.
// A field a spreadsheet would take for a formula (starting with =, +, -, @) is
// written with a leading apostrophe. UTF-8, with a byte-order mark first so that
// spreadsheets do not take it for another encoding.
QByteArray ShortlistCsv(const std::vector<ShortlistEntry>& entries);
