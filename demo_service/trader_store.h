#pragma once

#include <QString>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3;

// The traders and their listings, in one SQLite database file.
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
  // Opens (or creates) the database; throws std::runtime_error when it cannot.
  explicit TraderStore(const QString& path);
  ~TraderStore();
  TraderStore(const TraderStore&) = delete;
  TraderStore& operator=(const TraderStore&) = delete;

  // A code is good for 15 minutes and 5 tries; after that a new one is needed.
  static constexpr qint64 kCodeLifetimeSeconds = 15 * 60;
  static constexpr int kCodeAttempts = 5;

  // A fresh six-digit code for the e-mail address; `now` in seconds since the
  // epoch. A code still waiting is replaced, but its wrong tries carry over to
  // the new one: asking again never buys more guesses. The name and phone wait
  // with the code and replace the trader's only when it is verified, and the
  // trader's token stays valid until then.
  QString requestCode(const QString& name, const QString& email, const QString& phone, qint64 now);

  struct Verification {
    enum Outcome { Verified, Wrong, NoCode, Expired, TooManyAttempts } outcome = NoCode;
    QString token;         // Verified: the trader's new token
    int attemptsLeft = 0;  // Wrong: tries left for this code
  };
  // Checks the code last sent to the address. Every wrong code counts; the
  // fifth voids the code, as does its age.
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
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace demo
