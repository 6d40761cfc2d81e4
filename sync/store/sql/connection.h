#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sync/store/sql/gathering_vfs.h"
#include "sync/store/sql/sql_executor.h"

struct sqlite3;
struct sqlite3_stmt;

namespace com::kurno::sync::store::sql {

enum class ConnectionRole { Writer, Reader };

// One keyed SQLite connection with its prepared statements. Not thread-safe: the driver
// serialises every use of a connection.
class Connection final : public SqlExecutor {
public:
    // Opens and sets up: busy timeout, the key pragma, proof that the library encrypts, the
    // cipher settings of the store's file format, foreign keys and recursive triggers off, and for the reader
    // query-only mode.
    static std::unique_ptr<Connection> open(const std::string& path, const std::string& key,
                                            ConnectionRole role, int busyTimeoutMs);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void execute(StatementId id, std::string_view sql, int parameterCount, const Binder& binder) override;
    void executeQuery(StatementId id, std::string_view sql, int parameterCount, const Binder& binder,
                      const CursorReader& reader) override;
    using SqlExecutor::execute;

    // False when the file is not a database under this connection's key (encrypted under
    // another key, or not a database at all).
    bool canReadDatabase();
    // The first column of the first row of a pragma or query, if any.
    std::optional<std::string> readText(std::string_view sql);
    bool inTransaction() const;
    // Frees what the connection's page cache holds; it fills again as the connection reads.
    void releaseMemory() noexcept;

private:
    Connection(sqlite3* handle, std::unique_ptr<GatheringVfs> vfs, std::chrono::milliseconds busyTimeout)
        : vfs_(std::move(vfs)), handle_(handle), busyTimeout_(busyTimeout) {}

    void applyKey(const std::string& key);
    void requireEncryptingLibrary();
    void pinCipherSettings();
    sqlite3_stmt* prepare(StatementId id, std::string_view sql);
    void release(StatementId id, sqlite3_stmt* statement);
    [[noreturn]] void fail(int resultCode) const;

    std::unique_ptr<GatheringVfs> vfs_;  // outlives the handle
    sqlite3* handle_;
    // Bounds a statement's wait for the file across its retries too.
    std::chrono::milliseconds busyTimeout_;
    // Prepared statements by identity; only looked up, never iterated into results.
    std::unordered_map<int32_t, sqlite3_stmt*> cache_;
};

}  // namespace com::kurno::sync::store::sql
