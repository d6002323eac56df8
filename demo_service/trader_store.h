#pragma once

#include <QString>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3;

// The traders and their listings, in one SQLite database file.
//
// No secret is kept as itself. A code is kept as the SHA-256 of a random salt
// of its own and the code. Six digits can still be found from that by trying
// them all, so what keeps a code safe is that the file is its owner's alone and
// the code lives 15 minutes; the hash keeps codes out of sight in a copy of the
// file, and makes each one a search of its own (no table of the million hashes
// serves for two codes). A token is kept as its SHA-256 alone, which is also
// what it is looked up by: tokens are 160 random bits, which no one finds from
// a hash, and a lookup needs the same hash for the same token every time.
namespace demo {

struct Listing {
  int id = 0;
  QString vrm;
  QString price;
  QString keyword;
  QString url;
  QString status;
};

class TraderStore {
 public:
  // Opens (or creates, readable by its owner only) the database, bringing a
  // database of an older service up to date; throws std::runtime_error when it
  // cannot.
  explicit TraderStore(const QString& path);
  ~TraderStore();
  TraderStore(const TraderStore&) = delete;
  TraderStore& operator=(const TraderStore&) = delete;

  // A code is good for 15 minutes and 5 tries; after that a new one is needed.
  static constexpr qint64 kCodeLifetimeSeconds = 15 * 60;
  static constexpr int kCodeAttempts = 5;
  // Codes waiting for one address at once; a further one replaces the oldest.
  // (The service's request limit sends no more than this many in a code's
  // lifetime, unless it restarts in between.)
  static constexpr int kCodesWaiting = 3;

  // A fresh six-digit code for the e-mail address; `now` in seconds since the
  // epoch. The name and phone belong to this code: verifying it, and only it,
  // makes them the trader's. Codes already waiting stay as they were, with the
  // details they carry, and so do the trader's details and token. The wrong
  // tries made while a code waits count against every code that waits with it
  // or comes after it: asking again never buys more guesses.
  QString requestCode(const QString& name, const QString& email, const QString& phone, qint64 now);

  struct Verification {
    enum Outcome { Verified, Wrong, NoCode, Expired, TooManyAttempts } outcome = NoCode;
    QString token;         // Verified: the trader's new token
    int attemptsLeft = 0;  // Wrong: tries left for the codes waiting
  };
  // Checks the code against every code waiting for the address. The right one
  // sets the name and phone it was asked with, gives the trader a new token and
  // ends every code waiting. Every wrong code counts; the fifth voids them all,
  // as its age voids each.
  Verification verifyCode(const QString& email, const QString& code, qint64 now);
  bool tokenValid(const QString& token);
  void revokeToken(const QString& token);

  // The name and phone number the trader verified, if the address is known.
  struct Contact {
    QString name;
    QString phone;
  };
  std::optional<Contact> contact(const QString& email);

  std::vector<Listing> listings(const QString& token);
  // All listings of every trader that are live, for the search.
  std::vector<Listing> liveListings();

  // Every search and every dictionary list goes through all live listings, so
  // one trader's stock is capped: no trader can slow everybody's searches.
  static constexpr int kMaxListings = 500;
  static constexpr int kListingsFull = -1;
  // The new listing's id; 0 when the token is not verified, kListingsFull when
  // the trader already has kMaxListings listings.
  int addListing(const QString& token, const QString& vrm, const QString& price, const QString& keyword,
                 const QString& url);
  bool updateListing(const QString& token, int id, const QString& vrm, const QString& price, const QString& keyword,
                     const QString& url);
  bool deleteListing(const QString& token, int id);

 private:
  void exec(const char* sql);
  bool hasColumn(const char* table, const char* column);
  void prepareSchema();
  void hashLegacySecrets();
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace demo
