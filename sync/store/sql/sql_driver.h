#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_set>

#include "sync/store/sql/connection.h"
#include "sync/store/sql/driver_configuration.h"
#include "sync/store/sql/read_snapshot.h"
#include "sync/store/sql/snapshot_connections.h"
#include "sync/store/sql/sql_executor.h"

namespace com::kurno::sync::store::sql {

// The one driver of a database file: a write connection that every write and every
// transaction goes through, and a query-only connection for reads outside transactions, both
// opened at first use (the writer always first: it creates or migrates the schema).
// Safe for use from several threads; a transaction belongs to the thread that began it.
class SqlDriver final : public SqlExecutor {
public:
    explicit SqlDriver(DriverConfiguration configuration);
    ~SqlDriver() override;
    SqlDriver(const SqlDriver&) = delete;
    SqlDriver& operator=(const SqlDriver&) = delete;

    void execute(StatementId id, std::string_view sql, int parameterCount, const Binder& binder) override;
    void executeQuery(StatementId id, std::string_view sql, int parameterCount, const Binder& binder,
                      const CursorReader& reader) override;
    using SqlExecutor::execute;

    // Runs body in one transaction, joining the calling thread's enclosing one. The work commits
    // when the outermost body returns and is rolled back when any body fails; the failure
    // reaches the caller. A failure that an enclosing body swallows still rolls everything back.
    // The outermost transaction holds the database's write lock from its start, waiting for
    // another opening's write as a single write does (the busy timeout), so that what body reads
    // is still what its writes go over; body must therefore never wait for another opening.
    void transaction(const std::function<void()>& body);

    template <class Body>
    auto transactionWithResult(Body&& body) -> std::invoke_result_t<Body&> {
        std::optional<std::invoke_result_t<Body&>> result;
        transaction([&] { result.emplace(body()); });
        return std::move(*result);
    }

    // Inside the calling thread's transaction: runs body unless a body under the same key already
    // ran in this transaction, so that bookkeeping every write of a kind asks for (a count kept in
    // the database) is written once however many such writes the transaction holds. Fails outside
    // a transaction.
    void onceInTransaction(const std::string& key, const std::function<void()>& body);

    // SQLite's data version of the write connection: it changes when another connection commits a
    // change of the file (another opening of the store, in this process or another) and never for
    // this driver's own commits. Inside the calling thread's transaction it is the version that
    // transaction sees.
    int64_t writerDataVersion();

    // Runs body in one transaction (joining the calling thread's enclosing one) with the writer's
    // page cache holding at least `kibibytes` of pages, which a bulk write cannot give inside a
    // transaction: a write whose pages outgrow the cache spills them to the log before it commits
    // and reads and deciphers them again each time it comes back to them, the more often the
    // larger the write. The writer's own size comes back when body ends, also when it fails; the
    // pages body changed stay held until the transaction ends. A larger cache is left as it is.
    void transactionWithPageCache(int64_t kibibytes, const std::function<void()>& body);

    // Runs body, a long series of writes that commits transaction after transaction, with the
    // writer set up for it: a larger page cache, and automatic checkpoints far apart rather than
    // at every thousand pages of log, each of which would copy the pages just written into the
    // database file and sync both files while the same index pages keep changing. Afterwards the
    // writer's own settings come back and one checkpoint moves every page into the database file
    // and empties the write-ahead log. Each transaction of body commits as it would without this;
    // a failure of body still restores the settings. Inside a transaction, or inside another
    // bulkWrite, body runs as it is.
    void bulkWrite(const std::function<void()>& body);

    // A read that sees the database as it is at the snapshot's first query until the snapshot
    // ends, whatever the writer commits meanwhile (ReadSnapshot). Its connection is kept for the
    // next snapshot; close() closes it, also while a snapshot still holds it.
    std::unique_ptr<ReadSnapshot> openReadSnapshot();

    // Brings up the write connection now, so that key, schema and migration failures show here.
    void open();
    // Closes both connections; every later statement fails.
    void close();

    // Sees the text of every statement the driver runs, BEGIN/COMMIT/ROLLBACK included (never
    // the key). Set it before the driver is shared between threads.
    void setStatementObserver(std::function<void(std::string_view)> observer) {
        observer_ = std::move(observer);
    }

    const std::string& databasePath() const { return databasePath_; }

private:
    Connection& writerLocked();
    Connection& readerLocked();
    std::unique_ptr<Connection> openWriter();
    std::shared_ptr<SnapshotConnections> makeSnapshotConnections() const;
    void applySchema(Connection& connection);
    void useWriteAheadLog(Connection& connection);
    void runOnWriter(std::string_view sql);
    std::string readOnWriter(std::string_view sql);
    std::optional<std::string> raisePageCache(int64_t kibibytes);
    bool beginBulkWrite();
    void endBulkWrite();
    void rollbackQuietly();
    bool inOwnTransaction() const { return transactionOwner_.load() == std::this_thread::get_id(); }
    void observe(std::string_view sql) const {
        if (observer_) observer_(sql);
    }

    DriverConfiguration configuration_;
    std::string databasePath_;
    std::function<void(std::string_view)> observer_;

    std::recursive_mutex writerMutex_;  // recursive: nested transactions of one thread
    std::mutex readerMutex_;            // taken only while writerMutex_ is not held
    std::unique_ptr<Connection> writer_;
    std::unique_ptr<Connection> reader_;
    std::shared_ptr<SnapshotConnections> snapshotConnections_;
    bool closed_ = false;

    std::atomic<std::thread::id> transactionOwner_{};
    int transactionDepth_ = 0;
    std::unordered_set<std::string> doneInTransaction_;  // the keys of onceInTransaction
    bool inBulkWrite_ = false;
    std::string cacheSizeBeforeBulkWrite_;
    std::string autoCheckpointBeforeBulkWrite_;
    bool rollbackOnly_ = false;
};

}  // namespace com::kurno::sync::store::sql
