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

  // A fresh six-digit code for the e-mail address (the trader is created or updated).
  QString requestCode(const QString& name, const QString& email, const QString& phone);
  // A new token when the code is the one last sent to that address.
  std::optional<QString> verifyCode(const QString& email, const QString& code);
  bool tokenValid(const QString& token);
  void revokeToken(const QString& token);

  std::vector<Listing> listings(const QString& token);
  // All listings of every trader that are live, for the search.
  std::vector<Listing> liveListings();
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
