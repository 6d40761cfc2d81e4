#include "sync/store/sql/sql_driver.h"

#include <sqlite3.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "sync/client/log.h"
#include "sync/store/sql/file_lock.h"
#include "sync/store/sql/sql_exception.h"

namespace com::kurno::sync::store::sql {

namespace {
std::string joinPath(const std::string& base, const std::string& name) {
    if (base.empty() || base.back() == '/' || (!name.empty() && name.front() == '/')) return base + name;
    return base + "/" + name;
}
}  // namespace

std::string DriverConfiguration::databasePath() const {
    return joinPath(basePath, name);
}

SqlDriver::SqlDriver(DriverConfiguration configuration) : configuration_(std::move(configuration)) {
    if (configuration_.name.empty()) {
        throw std::invalid_argument("Database name cannot be null");
    }
    if (configuration_.name.find('/') != std::string::npos) {
        throw std::invalid_argument("File " + configuration_.name + " contains a path separator");
    }
    databasePath_ = configuration_.databasePath();
    snapshotConnections_ = makeSnapshotConnections();
}

SqlDriver::~SqlDriver() {
    close();
}

void SqlDriver::open() {
    const std::lock_guard lock(writerMutex_);
    writerLocked();
}

void SqlDriver::close() {
    // Before the driver's own locks: a snapshot's query may be waiting for the writer.
    snapshotConnections_->close();
    const std::lock_guard readerLock(readerMutex_);
    const std::lock_guard writerLock(writerMutex_);
    reader_.reset();
    writer_.reset();
    closed_ = true;
}

Connection& SqlDriver::writerLocked() {
    if (closed_) throw SqlException("The database is closed");
    if (!writer_) writer_ = openWriter();
    return *writer_;
}

Connection& SqlDriver::readerLocked() {
    if (!reader_) {
        {
            const std::lock_guard writerLock(writerMutex_);
            writerLocked();  // creates or migrates the file before anyone reads it
        }
        reader_ = Connection::open(databasePath_, configuration_.key, ConnectionRole::Reader,
                                   configuration_.busyTimeoutMs);
    }
    if (closed_) throw SqlException("The database is closed");
    return *reader_;
}

// Opened as the reader is: the same key, cipher settings and query-only mode.
std::shared_ptr<SnapshotConnections> SqlDriver::makeSnapshotConnections() const {
    return std::make_shared<SnapshotConnections>(
        [path = databasePath_, key = configuration_.key, busyTimeoutMs = configuration_.busyTimeoutMs] {
            return Connection::open(path, key, ConnectionRole::Reader, busyTimeoutMs);
        });
}

std::unique_ptr<ReadSnapshot> SqlDriver::openReadSnapshot() {
    {
        const std::lock_guard lock(writerMutex_);
        writerLocked();  // creates or migrates the file before anyone reads it
    }
    return std::make_unique<ReadSnapshot>(snapshotConnections_, observer_);
}

std::unique_ptr<Connection> SqlDriver::openWriter() {
    std::optional<FileLock> setUpLock;
    if (!configuration_.setUpLockPath.empty()) setUpLock.emplace(configuration_.setUpLockPath);
    auto connection = Connection::open(databasePath_, configuration_.key, ConnectionRole::Writer,
                                       configuration_.busyTimeoutMs);
    if (!connection->canReadDatabase()) {
        // Never repaired here: the file may be the user's only copy, and a damaged page or a
        // key file restored later can still make it readable. The caller decides.
        throw SqlException(
            "The sync database cannot be read with its key: file is encrypted or is not a database",
            SQLITE_NOTADB);
    }
    useWriteAheadLog(*connection);
    applySchema(*connection);
    return connection;
}

void SqlDriver::useWriteAheadLog(Connection& connection) {
    const auto mode = connection.readText("PRAGMA journal_mode");
    if (!mode || *mode != "wal") {
        connection.readText("PRAGMA journal_mode=WAL");
    }
}

void SqlDriver::applySchema(Connection& connection) {
    try {
        // The write lock from the start: a read transaction that later wants to write fails at
        // once when another process has written meanwhile, and no busy timeout helps it.
        connection.execute("BEGIN IMMEDIATE;");
        const auto stored = connection.readText("PRAGMA user_version;");
        const int64_t version = stored ? std::stoll(*stored) : 0;
        if (version > configuration_.version) {
            throw SqlException("Database version " + std::to_string(version) + " newer than config version " +
                               std::to_string(configuration_.version));
        }
        if (version == 0) {
            if (configuration_.create) configuration_.create(connection);
        } else if (version < configuration_.version) {
            if (configuration_.upgrade) {
                configuration_.upgrade(connection, static_cast<int32_t>(version), configuration_.version);
            }
        }
        if (version != configuration_.version) {
            connection.execute("PRAGMA user_version = " + std::to_string(configuration_.version));
        }
        connection.execute("COMMIT;");
    } catch (...) {
        client::logError("attempted to run migration and failed. closing connection.");
        if (connection.inTransaction()) {
            try {
                connection.execute("ROLLBACK;");
            } catch (const std::exception&) {
                // the connection is dropped by the caller anyway
            }
        }
        throw;
    }
}

void SqlDriver::execute(StatementId id, std::string_view sql, int parameterCount, const Binder& binder) {
    const std::lock_guard lock(writerMutex_);
    Connection& writer = writerLocked();
    observe(sql);
    writer.execute(id, sql, parameterCount, binder);
}

void SqlDriver::executeQuery(StatementId id, std::string_view sql, int parameterCount, const Binder& binder,
                             const CursorReader& reader) {
    if (inOwnTransaction()) {
        // Reads inside a transaction see its uncommitted writes.
        const std::lock_guard lock(writerMutex_);
        Connection& writer = writerLocked();
        observe(sql);
        writer.executeQuery(id, sql, parameterCount, binder, reader);
        return;
    }
    const std::lock_guard lock(readerMutex_);
    Connection& readOnly = readerLocked();
    observe(sql);
    readOnly.executeQuery(id, sql, parameterCount, binder, reader);
}

void SqlDriver::runOnWriter(std::string_view sql) {
    observe(sql);
    writerLocked().execute(sql);
}

namespace {
// About 8 MiB of pages: most of the uuid index of a large outbox, whose pages every transaction
// of an import touches at random, stays in memory rather than being read and deciphered again.
constexpr const char* kBulkWriteCacheSize = "PRAGMA cache_size = -8192";
// A checkpoint copies each page changed since the last one into the database file once, however
// often it changed, so the fewer checkpoints the fewer copies. The bound keeps the log's file
// (a page and its header a frame) near 32 MiB for however many rows come.
constexpr const char* kBulkWriteAutoCheckpoint = "PRAGMA wal_autocheckpoint = 32768";

// Runs body, then restore, also when body fails: body's failure is then the one that surfaces.
template <class Restore>
void runThenRestore(const std::function<void()>& body, Restore&& restore) {
    try {
        body();
    } catch (...) {
        try {
            restore();
        } catch (const std::exception&) {
            // body's failure is the one the caller needs to see
        }
        throw;
    }
    restore();
}
}  // namespace

void SqlDriver::bulkWrite(const std::function<void()>& body) {
    if (!beginBulkWrite()) {
        body();
        return;
    }
    runThenRestore(body, [this] { endBulkWrite(); });
}

bool SqlDriver::beginBulkWrite() {
    const std::lock_guard lock(writerMutex_);
    if (inBulkWrite_ || transactionDepth_ > 0) return false;
    cacheSizeBeforeBulkWrite_ = readOnWriter("PRAGMA cache_size");
    autoCheckpointBeforeBulkWrite_ = readOnWriter("PRAGMA wal_autocheckpoint");
    runOnWriter(kBulkWriteCacheSize);
    runOnWriter(kBulkWriteAutoCheckpoint);
    inBulkWrite_ = true;
    return true;
}

void SqlDriver::endBulkWrite() {
    const std::lock_guard lock(writerMutex_);
    inBulkWrite_ = false;
    runOnWriter("PRAGMA cache_size = " + cacheSizeBeforeBulkWrite_);
    runOnWriter("PRAGMA wal_autocheckpoint = " + autoCheckpointBeforeBulkWrite_);
    runOnWriter("PRAGMA wal_checkpoint(TRUNCATE)");
}

void SqlDriver::transactionWithPageCache(int64_t kibibytes, const std::function<void()>& body) {
    transaction([&] {
        const std::optional<std::string> before = raisePageCache(kibibytes);
        if (!before) {
            body();
            return;
        }
        runThenRestore(body, [&] { runOnWriter("PRAGMA cache_size = " + *before); });
    });
}

// The setting as it was, when it had to be raised. A positive setting counts pages, a negative
// one kibibytes.
std::optional<std::string> SqlDriver::raisePageCache(int64_t kibibytes) {
    std::string before = readOnWriter("PRAGMA cache_size");
    const int64_t setting = std::stoll(before);
    const int64_t heldKibibytes =
        setting < 0 ? -setting : setting * std::stoll(readOnWriter("PRAGMA page_size")) / 1024;
    if (heldKibibytes >= kibibytes) return std::nullopt;
    runOnWriter("PRAGMA cache_size = -" + std::to_string(kibibytes));
    return before;
}

std::string SqlDriver::readOnWriter(std::string_view sql) {
    observe(sql);
    auto text = writerLocked().readText(sql);
    if (!text) throw SqlException("No answer to " + std::string(sql));
    return std::move(*text);
}

void SqlDriver::rollbackQuietly() {
    try {
        if (writer_ && writer_->inTransaction()) runOnWriter("ROLLBACK;");
    } catch (const std::exception&) {
        // SQLite may already have rolled back on the failure that brought us here.
    }
}

int64_t SqlDriver::writerDataVersion() {
    const std::lock_guard lock(writerMutex_);
    return std::stoll(readOnWriter("PRAGMA data_version"));
}

void SqlDriver::onceInTransaction(const std::string& key, const std::function<void()>& body) {
    const std::lock_guard lock(writerMutex_);
    if (!inOwnTransaction()) throw SqlException("Bookkeeping of a transaction asked for outside one: " + key);
    if (!doneInTransaction_.insert(key).second) return;
    try {
        body();
    } catch (...) {
        // Not done: a caller that goes on with the transaction asks for it again.
        doneInTransaction_.erase(key);
        throw;
    }
}

void SqlDriver::transaction(const std::function<void()>& body) {
    const std::lock_guard lock(writerMutex_);
    const bool outermost = transactionDepth_ == 0;
    if (outermost) {
        // The write lock from the start, as applySchema takes it: a transaction that reads before
        // it writes could otherwise not wait for another opening's write (SQLite gives it no busy
        // timeout, and once the other commits, what it read is stale), and would fail beside it.
        runOnWriter("BEGIN IMMEDIATE;");
        rollbackOnly_ = false;
        doneInTransaction_.clear();
        transactionOwner_.store(std::this_thread::get_id());
    }
    ++transactionDepth_;
    try {
        body();
    } catch (...) {
        --transactionDepth_;
        if (outermost) {
            transactionOwner_.store(std::thread::id{});
            rollbackQuietly();
        } else {
            rollbackOnly_ = true;
        }
        throw;
    }
    --transactionDepth_;
    if (!outermost) return;
    transactionOwner_.store(std::thread::id{});
    if (rollbackOnly_) {
        rollbackQuietly();
        throw SqlException("A nested transaction failed; the enclosing transaction was rolled back");
    }
    try {
        runOnWriter("COMMIT;");
    } catch (...) {
        rollbackQuietly();
        throw;
    }
}

}  // namespace com::kurno::sync::store::sql
