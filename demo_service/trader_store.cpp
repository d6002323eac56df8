#include "demo_service/trader_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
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
  Statement& bind(int i, const QByteArray& bytes) {
    sqlite3_bind_blob(stmt_, i, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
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
  QByteArray blob(int col) const {
    return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, col)), sqlite3_column_bytes(stmt_, col));
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// One transaction, begun for writing at once (so that another process on the
// same file waits instead of failing halfway), rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) { run("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    run("COMMIT");
    db_ = nullptr;
  }

 private:
  void run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  sqlite3* db_;
};

QByteArray Sha256(const QByteArray& first, const QByteArray& second = {}) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(first);
  hash.addData(second);
  return hash.result();
}

// What a token is found by.
QByteArray TokenKey(const QString& token) {
  return Sha256(token.toUtf8());
}

QByteArray RandomSalt() {
  QByteArray salt(16, '\0');
  QRandomGenerator::system()->generate(salt.begin(), salt.end());
  return salt;
}

QByteArray CodeHash(const QByteArray& salt, const QString& code) {
  return Sha256(salt, code.toUtf8());
}

// Compares in a time that does not depend on where the bytes first differ.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

// Creates the file, empty, readable and writable by its owner only, unless it
// exists. SQLite then makes the database in it, and gives the journal files it
// makes alongside the database file's mode.
void CreatePrivately(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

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
  CreatePrivately(path);
  if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "cannot open database";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error(message);
  }
  sqlite3_busy_timeout(db_, 2000);
  try {
    exec("PRAGMA journal_mode=WAL");
    // What is deleted is overwritten, so no secret of an older service stays
    // behind in the file's free pages.
    exec("PRAGMA secure_delete=ON");
    prepareSchema();
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

bool TraderStore::hasColumn(const char* table, const char* column) {
  Statement st(db_, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
  st.bind(1, QString::fromLatin1(table)).bind(2, QString::fromLatin1(column));
  return st.step();
}

void TraderStore::prepareSchema() {
  bool hashed = false;
  {
    Transaction transaction(db_);
    // Services before this one kept the code and the token as themselves.
    const bool legacy = hasColumn("traders", "token");
    if (legacy) {
      exec("ALTER TABLE traders RENAME TO traders_legacy");
      // The oldest lack the columns that track a code's age and tries, and
      // those that hold a new name and phone until their code is verified.
      if (!hasColumn("traders_legacy", "code_issued")) {
        exec(
            "ALTER TABLE traders_legacy ADD COLUMN code_issued INTEGER NOT NULL DEFAULT 0;"
            "ALTER TABLE traders_legacy ADD COLUMN code_attempts INTEGER NOT NULL DEFAULT 0;");
      }
      if (!hasColumn("traders_legacy", "pending_name")) {
        exec(
            "ALTER TABLE traders_legacy ADD COLUMN pending_name TEXT;"
            "ALTER TABLE traders_legacy ADD COLUMN pending_phone TEXT;");
      }
    }
    // A trader's details and token (its hash); the wrong tries made at the
    // codes waiting for the address. A code waiting, and the name and phone
    // it sets.
    exec(
        "CREATE TABLE IF NOT EXISTS traders (email TEXT PRIMARY KEY COLLATE NOCASE, name TEXT, phone TEXT,"
        " token_hash BLOB UNIQUE, code_attempts INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS codes (id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT NOT NULL COLLATE NOCASE,"
        " salt BLOB NOT NULL, code_hash BLOB NOT NULL, name TEXT, phone TEXT, issued INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS codes_by_address ON codes (email);"
        "CREATE TABLE IF NOT EXISTS listings (id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT NOT NULL,"
        " vrm TEXT NOT NULL, price TEXT NOT NULL, keyword TEXT, url TEXT, status TEXT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS listings_by_trader ON listings (email);");
    if (legacy) {
      hashLegacySecrets();
      exec("DROP TABLE traders_legacy");
      hashed = true;
    }
    transaction.commit();
  }
  // The old rows may still sit in the write-ahead log: move everything into
  // the database (over the old pages) and empty the log.
  if (hashed) exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// Moves every trader of an older service over, each secret as its hash: the
// token as its key, a code waiting as a code with a salt of its own and the
// name and phone it was asked with, and the tries made at it.
void TraderStore::hashLegacySecrets() {
  exec(
      "INSERT INTO traders (email, name, phone, code_attempts) "
      "SELECT email, name, phone, CASE WHEN code <> '' THEN code_attempts ELSE 0 END FROM traders_legacy");
  Statement old(db_, "SELECT email, token, code FROM traders_legacy");
  while (old.step()) {
    const QString email = old.text(0);
    if (const QString token = old.text(1); !token.isEmpty()) {
      Statement key(db_, "UPDATE traders SET token_hash = ?2 WHERE email = ?1");
      key.bind(1, email).bind(2, TokenKey(token)).step();
    }
    if (const QString code = old.text(2); !code.isEmpty()) {
      const QByteArray salt = RandomSalt();
      Statement waiting(db_,
                        "INSERT INTO codes (email, salt, code_hash, name, phone, issued) "
                        "SELECT email, ?2, ?3, pending_name, pending_phone, code_issued FROM traders_legacy "
                        "WHERE email = ?1");
      waiting.bind(1, email).bind(2, salt).bind(3, CodeHash(salt, code)).step();
    }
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
  const QByteArray salt = RandomSalt();
  Transaction transaction(db_);
  // Codes past their time go; the tries made at the codes still waiting carry
  // over to the new one, and start again only when none is left.
  Statement expired(db_, "DELETE FROM codes WHERE email = ?1 AND ?2 - issued > ?3");
  expired.bind(1, email).bind(2, now).bind(3, kCodeLifetimeSeconds).step();
  Statement trader(db_,
                   "INSERT INTO traders (email, code_attempts) VALUES (?1, 0) ON CONFLICT(email) DO UPDATE SET "
                   "code_attempts = CASE WHEN EXISTS (SELECT 1 FROM codes WHERE email = ?1) THEN code_attempts ELSE 0 "
                   "END");
  trader.bind(1, email).step();
  Statement oldest(db_,
                   "DELETE FROM codes WHERE id IN (SELECT id FROM codes WHERE email = ?1 ORDER BY id DESC "
                   "LIMIT -1 OFFSET ?2)");
  oldest.bind(1, email).bind(2, kCodesWaiting - 1).step();
  Statement add(db_, "INSERT INTO codes (email, salt, code_hash, name, phone, issued) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  add.bind(1, email).bind(2, salt).bind(3, CodeHash(salt, code)).bind(4, name).bind(5, phone).bind(6, now).step();
  transaction.commit();
  return code;
}

TraderStore::Verification TraderStore::verifyCode(const QString& email, const QString& code, qint64 now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Transaction transaction(db_);
  bool anyExpired = false;
  long long match = 0;
  int waiting = 0;
  {
    // Every code waiting is hashed and compared, the right one or not, so the
    // time taken tells nothing about which compared equal.
    Statement codes(db_, "SELECT id, salt, code_hash, issued FROM codes WHERE email = ?1");
    codes.bind(1, email);
    while (codes.step()) {
      if (now - codes.integer(3) > kCodeLifetimeSeconds) {
        anyExpired = true;
        continue;
      }
      ++waiting;
      if (SameBytes(CodeHash(codes.blob(1), code), codes.blob(2))) match = codes.integer(0);
    }
  }
  auto endCodes = [&] {
    Statement clear(db_, "DELETE FROM codes WHERE email = ?1");
    clear.bind(1, email).step();
    Statement reset(db_, "UPDATE traders SET code_attempts = 0 WHERE email = ?1");
    reset.bind(1, email).step();
  };
  auto finish = [&](Verification v) {
    transaction.commit();
    return v;
  };
  if (waiting == 0) {
    endCodes();
    return finish({anyExpired ? Verification::Expired : Verification::NoCode, {}, 0});
  }
  int attempts = 0;
  {
    Statement tries(db_, "SELECT code_attempts FROM traders WHERE email = ?1");
    tries.bind(1, email);
    if (tries.step()) attempts = static_cast<int>(tries.integer(0));
  }
  if (attempts >= kCodeAttempts) {
    endCodes();
    return finish({Verification::TooManyAttempts, {}, 0});
  }
  if (match == 0) {
    if (attempts + 1 >= kCodeAttempts) {
      endCodes();
      return finish({Verification::TooManyAttempts, {}, 0});
    }
    Statement count(db_, "UPDATE traders SET code_attempts = code_attempts + 1 WHERE email = ?1");
    count.bind(1, email).step();
    return finish({Verification::Wrong, {}, kCodeAttempts - attempts - 1});
  }
  const QString token = randomToken();
  Statement set(db_,
                "UPDATE traders SET token_hash = ?2, code_attempts = 0, "
                "name = COALESCE((SELECT name FROM codes WHERE id = ?3), name), "
                "phone = COALESCE((SELECT phone FROM codes WHERE id = ?3), phone) WHERE email = ?1");
  set.bind(1, email).bind(2, TokenKey(token)).bind(3, match).step();
  endCodes();
  return finish({Verification::Verified, token, 0});
}

// A token is found by its key in the index. That lookup compares hashes, not
// tokens: how long it takes could tell a guesser at most how a hash of the
// guess sorts among the hashes kept, which says nothing about any token.
bool TraderStore::tokenValid(const QString& token) {
  if (token.isEmpty()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_, "SELECT 1 FROM traders WHERE token_hash = ?1");
  st.bind(1, TokenKey(token));
  return st.step();
}

void TraderStore::revokeToken(const QString& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_, "UPDATE traders SET token_hash = NULL WHERE token_hash = ?1");
  st.bind(1, TokenKey(token)).step();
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
               "JOIN traders t ON l.email = t.email WHERE t.token_hash = ?1 ORDER BY l.id");
  st.bind(1, TokenKey(token));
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
               "SELECT t.email, ?2, ?3, ?4, ?5, 'Live' FROM traders t WHERE t.token_hash = ?1 "
               "AND (SELECT COUNT(*) FROM listings l WHERE l.email = t.email) < ?6");
  const QByteArray key = TokenKey(token);
  st.bind(1, key).bind(2, vrm).bind(3, price).bind(4, keyword).bind(5, url).bind(6, kMaxListings).step();
  if (sqlite3_changes(db_) > 0) return static_cast<int>(sqlite3_last_insert_rowid(db_));
  Statement known(db_, "SELECT 1 FROM traders WHERE token_hash = ?1");
  known.bind(1, key);
  return known.step() ? kListingsFull : 0;
}

bool TraderStore::updateListing(const QString& token, int id, const QString& vrm, const QString& price,
                                const QString& keyword, const QString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_,
               "UPDATE listings SET vrm = ?3, price = ?4, keyword = ?5, url = ?6 WHERE id = ?2 AND email = "
               "(SELECT email FROM traders WHERE token_hash = ?1)");
  st.bind(1, TokenKey(token)).bind(2, id).bind(3, vrm).bind(4, price).bind(5, keyword).bind(6, url).step();
  return sqlite3_changes(db_) > 0;
}

bool TraderStore::deleteListing(const QString& token, int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_, "DELETE FROM listings WHERE id = ?2 AND email = (SELECT email FROM traders WHERE token_hash = ?1)");
  st.bind(1, TokenKey(token)).bind(2, id).step();
  return sqlite3_changes(db_) > 0;
}

}  // namespace demo
