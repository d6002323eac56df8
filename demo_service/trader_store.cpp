#include "demo_service/trader_store.h"

#include <sqlite3.h>

#include <QRandomGenerator>
#include <stdexcept>

namespace demo {

namespace {

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement& bind(int i, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt_, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, long long value) {
    sqlite3_bind_int64(stmt_, i, value);
    return *this;
  }
  bool step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errstr(rc));
    return false;
  }
  // The whole stored text, by its byte length: a NUL inside must not cut it.
  QString text(int col) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, col));
  }
  long long integer(int col) const { return sqlite3_column_int64(stmt_, col); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

QString randomToken() {
  QString token;
  static const char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 40; ++i) token += QLatin1Char(kHex[QRandomGenerator::system()->bounded(16)]);
  return token;
}

std::vector<Listing> readListings(Statement& st) {
  std::vector<Listing> out;
  while (st.step()) {
    out.push_back({static_cast<int>(st.integer(0)), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5)});
  }
  return out;
}

}  // namespace

TraderStore::TraderStore(const QString& path) {
  if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "cannot open database";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error(message);
  }
  sqlite3_busy_timeout(db_, 2000);
  exec("PRAGMA journal_mode=WAL");
  exec(
      "CREATE TABLE IF NOT EXISTS traders (email TEXT PRIMARY KEY COLLATE NOCASE, name TEXT, phone TEXT,"
      " code TEXT, token TEXT UNIQUE);"
      "CREATE TABLE IF NOT EXISTS listings (id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT NOT NULL,"
      " vrm TEXT NOT NULL, price TEXT NOT NULL, keyword TEXT, url TEXT, status TEXT NOT NULL);"
      "CREATE INDEX IF NOT EXISTS listings_by_trader ON listings (email);");
  // Databases made before codes expired lack the columns that track them.
  bool issued = false;
  {
    Statement columns(db_, "SELECT 1 FROM pragma_table_info('traders') WHERE name = 'code_issued'");
    issued = columns.step();
  }
  if (!issued) {
    exec(
        "ALTER TABLE traders ADD COLUMN code_issued INTEGER NOT NULL DEFAULT 0;"
        "ALTER TABLE traders ADD COLUMN code_attempts INTEGER NOT NULL DEFAULT 0;");
  }
  // Nor those that hold a new name and phone until their code is verified.
  bool pending = false;
  {
    Statement columns(db_, "SELECT 1 FROM pragma_table_info('traders') WHERE name = 'pending_name'");
    pending = columns.step();
  }
  if (!pending) {
    exec("ALTER TABLE traders ADD COLUMN pending_name TEXT; ALTER TABLE traders ADD COLUMN pending_phone TEXT;");
  }
}

TraderStore::~TraderStore() {
  sqlite3_close(db_);
}

void TraderStore::exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "sqlite error";
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

QString TraderStore::requestCode(const QString& name, const QString& email, const QString& phone, qint64 now) {
  std::lock_guard<std::mutex> lock(mutex_);
  const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
  // The right-hand sides read the row as it was: the tries are kept while the
  // code they were made on is still good.
  Statement st(db_,
               "INSERT INTO traders (email, pending_name, pending_phone, code, code_issued, code_attempts) "
               "VALUES (?1, ?2, ?3, ?4, ?5, 0) "
               "ON CONFLICT(email) DO UPDATE SET pending_name = ?2, pending_phone = ?3, code = ?4, code_issued = ?5, "
               "code_attempts = CASE WHEN code <> '' AND ?5 - code_issued <= ?6 THEN code_attempts ELSE 0 END");
  st.bind(1, email).bind(2, name).bind(3, phone).bind(4, code).bind(5, now).bind(6, kCodeLifetimeSeconds).step();
  return code;
}

TraderStore::Verification TraderStore::verifyCode(const QString& email, const QString& code, qint64 now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement find(db_, "SELECT code, code_issued, code_attempts FROM traders WHERE email = ?1");
  find.bind(1, email);
  if (!find.step() || find.text(0).isEmpty()) return {Verification::NoCode, {}, 0};
  const QString sent = find.text(0);
  const qint64 issued = find.integer(1);
  const int attempts = static_cast<int>(find.integer(2));
  auto voidCode = [&] {
    Statement clear(db_, "UPDATE traders SET code = '', code_attempts = 0 WHERE email = ?1");
    clear.bind(1, email).step();
  };
  if (now - issued > kCodeLifetimeSeconds) {
    voidCode();
    return {Verification::Expired, {}, 0};
  }
  if (attempts >= kCodeAttempts) {
    voidCode();
    return {Verification::TooManyAttempts, {}, 0};
  }
  if (sent != code) {
    if (attempts + 1 >= kCodeAttempts) {
      voidCode();
      return {Verification::TooManyAttempts, {}, 0};
    }
    Statement count(db_, "UPDATE traders SET code_attempts = code_attempts + 1 WHERE email = ?1");
    count.bind(1, email).step();
    return {Verification::Wrong, {}, kCodeAttempts - attempts - 1};
  }
  const QString token = randomToken();
  Statement set(db_,
                "UPDATE traders SET token = ?2, code = '', code_attempts = 0, name = COALESCE(pending_name, name), "
                "phone = COALESCE(pending_phone, phone), pending_name = NULL, pending_phone = NULL WHERE email = ?1");
  set.bind(1, email).bind(2, token).step();
  return {Verification::Verified, token, 0};
}

bool TraderStore::tokenValid(const QString& token) {
  if (token.isEmpty()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_, "SELECT 1 FROM traders WHERE token = ?1");
  st.bind(1, token);
  return st.step();
}

void TraderStore::revokeToken(const QString& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_, "UPDATE traders SET token = NULL WHERE token = ?1");
  st.bind(1, token).step();
}

std::optional<TraderStore::Contact> TraderStore::contact(const QString& email) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_, "SELECT name, phone FROM traders WHERE email = ?1");
  st.bind(1, email);
  if (!st.step()) return std::nullopt;
  return Contact{st.text(0), st.text(1)};
}

std::vector<Listing> TraderStore::listings(const QString& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Listings hold the address exactly as the trader's row does; comparing with
  // the listing's (exact) collation lets the lookup use its index instead of
  // reading every trader's listings.
  Statement st(db_,
               "SELECT l.id, l.vrm, l.price, l.keyword, l.url, l.status FROM listings l "
               "JOIN traders t ON l.email = t.email WHERE t.token = ?1 ORDER BY l.id");
  st.bind(1, token);
  return readListings(st);
}

std::vector<Listing> TraderStore::liveListings() {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_, "SELECT id, vrm, price, keyword, url, status FROM listings WHERE status = 'Live' ORDER BY id");
  return readListings(st);
}

int TraderStore::addListing(const QString& token, const QString& vrm, const QString& price, const QString& keyword,
                            const QString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counted and added in one statement, so that no other writer of the file
  // can slip in between.
  Statement st(db_,
               "INSERT INTO listings (email, vrm, price, keyword, url, status) "
               "SELECT t.email, ?2, ?3, ?4, ?5, 'Live' FROM traders t WHERE t.token = ?1 "
               "AND (SELECT COUNT(*) FROM listings l WHERE l.email = t.email) < ?6");
  st.bind(1, token).bind(2, vrm).bind(3, price).bind(4, keyword).bind(5, url).bind(6, kMaxListings).step();
  if (sqlite3_changes(db_) > 0) return static_cast<int>(sqlite3_last_insert_rowid(db_));
  Statement known(db_, "SELECT 1 FROM traders WHERE token = ?1");
  known.bind(1, token);
  return known.step() ? kListingsFull : 0;
}

bool TraderStore::updateListing(const QString& token, int id, const QString& vrm, const QString& price,
                                const QString& keyword, const QString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_,
               "UPDATE listings SET vrm = ?3, price = ?4, keyword = ?5, url = ?6 WHERE id = ?2 AND email = "
               "(SELECT email FROM traders WHERE token = ?1)");
  st.bind(1, token).bind(2, id).bind(3, vrm).bind(4, price).bind(5, keyword).bind(6, url).step();
  return sqlite3_changes(db_) > 0;
}

bool TraderStore::deleteListing(const QString& token, int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_, "DELETE FROM listings WHERE id = ?2 AND email = (SELECT email FROM traders WHERE token = ?1)");
  st.bind(1, token).bind(2, id).step();
  return sqlite3_changes(db_) > 0;
}

}  // namespace demo
