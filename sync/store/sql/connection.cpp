#include "sync/store/sql/connection.h"

#include <sqlite3.h>

#include "sync/store/sql/sql_exception.h"

namespace com::kurno::sync::store::sql {

namespace {

// Single quotes doubled, so that the key cannot end the pragma's literal.
std::string keyPragma(const std::string& key) {
    std::string pragma = "PRAGMA key = '";
    for (const char each : key) {
        pragma += each;
        if (each == '\'') pragma += '\'';
    }
    pragma += "';";
    return pragma;
}

// Set after the key, before anything reads the file.
constexpr const char* kCipherSettings[] = {
    "PRAGMA cipher_page_size = 1024",
    "PRAGMA kdf_iter = 64000",
    "PRAGMA cipher_use_hmac = ON",
    "PRAGMA cipher_hmac_algorithm = HMAC_SHA1",
    "PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA1",
};

// Resets a prepared statement when the statement's run ends, however it ends.
class StatementRun {
public:
    StatementRun(sqlite3_stmt* statement, std::function<void(sqlite3_stmt*)> done)
        : statement_(statement), done_(std::move(done)) {}
    ~StatementRun() { done_(statement_); }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

private:
    sqlite3_stmt* statement_;
    std::function<void(sqlite3_stmt*)> done_;
};

}  // namespace

std::unique_ptr<Connection> Connection::open(const std::string& path, const std::string& key,
                                             ConnectionRole role, int busyTimeoutMs) {
    if (key.empty()) {
        // An empty key would leave every secret of the store in the clear.
        throw SqlException("Refusing to open the sync database without a key");
    }
    const int flags =
        role == ConnectionRole::Writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
    auto vfs = std::make_unique<GatheringVfs>();
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, vfs->name());
    std::unique_ptr<Connection> connection(
        new Connection(handle, std::move(vfs), std::chrono::milliseconds(busyTimeoutMs)));
    if (opened != SQLITE_OK) {
        const std::string reason = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(opened);
        throw SqlException("Could not open the database: " + reason, opened & 0xff);
    }
    if (role == ConnectionRole::Writer && sqlite3_db_readonly(handle, "main") == 1) {
        throw SqlException("Could not open the database in read/write mode");
    }
    if (sqlite3_busy_timeout(handle, busyTimeoutMs) != SQLITE_OK) {
        throw SqlException("Could not set busy timeout");
    }
    connection->applyKey(key);
    connection->requireEncryptingLibrary();
    connection->pinCipherSettings();
    connection->execute("PRAGMA foreign_keys=0");
    connection->execute("PRAGMA recursive_triggers=0");
    if (role == ConnectionRole::Reader) {
        connection->execute("PRAGMA query_only = 1");
    }
    return connection;
}

Connection::~Connection() {
    for (auto& [id, statement] : cache_) {
        sqlite3_finalize(statement);
    }
    cache_.clear();
    if (sqlite3_close(handle_) != SQLITE_OK) {
        // Something still holds the handle: SQLite closes it later, through the file system,
        // which therefore stays.
        sqlite3_close_v2(handle_);
        static_cast<void>(vfs_.release());
    }
}

void Connection::applyKey(const std::string& key) {
    // Through the pragma only: sqlite3_key() crashes when two SQLite builds share a process.
    const int resultCode = sqlite3_exec(handle_, keyPragma(key).c_str(), nullptr, nullptr, nullptr);
    if (resultCode != SQLITE_OK) {
        throw SqlException("Could not set the database key", resultCode & 0xff);
    }
}

void Connection::requireEncryptingLibrary() {
    // A library without encryption ignores the key pragma and answers nothing here; it would
    // write every secret in the clear.
    const auto version = readText("PRAGMA cipher_version");
    if (!version || version->empty()) {
        throw SqlException(
            "The SQLite library in use does not encrypt databases: PRAGMA cipher_version gave no answer");
    }
}

void Connection::pinCipherSettings() {
    // The file format of every database this store has written: SQLCipher 3's defaults. Another
    // SQLCipher build (4.x changed page size, iterations and both algorithms) would otherwise
    // derive another key or check another HMAC, and take a good database for an unreadable one.
    // SQLCipher 3 has no pragma for the two algorithms (they are fixed to SHA-1 there) and skips
    // the two algorithm pragmas as unknown; a build that knows them is held to SHA-1 by them.
    for (const char* pragma : kCipherSettings) {
        execute(pragma);
    }
}

bool Connection::canReadDatabase() {
    try {
        readText("SELECT count(*) FROM sqlite_master");
        return true;
    } catch (const SqlException& error) {
        if (error.resultCode() == SQLITE_NOTADB) return false;
        throw;
    }
}

std::optional<std::string> Connection::readText(std::string_view sql) {
    std::optional<std::string> text;
    executeQuery(std::nullopt, sql, 0, nullptr, [&](SqlCursor& cursor) {
        if (cursor.next()) text = cursor.getText(0);
    });
    return text;
}

bool Connection::inTransaction() const {
    return sqlite3_get_autocommit(handle_) == 0;
}

void Connection::releaseMemory() noexcept {
    sqlite3_db_release_memory(handle_);
}

sqlite3_stmt* Connection::prepare(StatementId id, std::string_view sql) {
    if (id) {
        if (auto found = cache_.find(*id); found != cache_.end()) {
            // An id given to two texts would run the first one's statement for the second.
            if (std::string_view(sqlite3_sql(found->second)) != sql)
                throw SqlException("One statement id names two statements: " + std::string(sql));
            return found->second;
        }
    }
    sqlite3_stmt* statement = nullptr;
    const int resultCode =
        sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (resultCode != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(resultCode);
    }
    if (id) cache_.emplace(*id, statement);
    return statement;
}

void Connection::release(StatementId id, sqlite3_stmt* statement) {
    if (id) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    } else {
        sqlite3_finalize(statement);
    }
}

void Connection::fail(int resultCode) const {
    throw SqlException(sqlite3_errmsg(handle_), resultCode & 0xff);
}

void Connection::execute(StatementId id, std::string_view sql, int /*parameterCount*/, const Binder& binder) {
    sqlite3_stmt* statement = prepare(id, sql);
    const StatementRun run(statement, [this, id](sqlite3_stmt* done) { release(id, done); });
    if (binder) {
        SqlStatement bindable(statement);
        binder(bindable);
    }
    int resultCode = stepWithRetries(statement, busyTimeout_);
    while (resultCode == SQLITE_ROW) {  // pragmas that set a value answer with a row
        resultCode = stepWithRetries(statement, busyTimeout_);
    }
    if (resultCode != SQLITE_DONE) fail(resultCode);
}

void Connection::executeQuery(StatementId id, std::string_view sql, int /*parameterCount*/,
                              const Binder& binder, const CursorReader& reader) {
    sqlite3_stmt* statement = prepare(id, sql);
    const StatementRun run(statement, [this, id](sqlite3_stmt* done) { release(id, done); });
    if (binder) {
        SqlStatement bindable(statement);
        binder(bindable);
    }
    SqlCursor cursor(statement, busyTimeout_);
    reader(cursor);
}

}  // namespace com::kurno::sync::store::sql
