#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The floors' database: rows written by a bare prepared-statement loop into a new SQLCipher
// database keyed and set up as the sync store sets up its own, nothing of the library in between.
namespace kurno::bench {

using BareRow = std::pair<std::string, std::string>;  // uuid, payload

// What writing the rows took; the set-up is what opening the store costs.
struct BareWriteFigures {
    double setUpSeconds = 0;  // open, key derivation, cipher settings, write-ahead log, tables
    double writeSeconds = 0;  // sorting and inserting the rows, every transaction committed
    size_t rows = 0;
    double seconds() const { return setUpSeconds + writeSeconds; }
};

namespace bare_rows_detail {

// The store's key is 16 random bytes as 32 upper-case hex digits, given to the key pragma as a
// passphrase (in quotes), so SQLCipher derives the page key from it with PBKDF2 as for the store.
constexpr const char* kKeyPragma = "PRAGMA key = '00112233445566778899AABBCCDDEEFF';";

// Every pragma the store sets on its writer, in its order; the store sets no page cache size and
// keeps SQLite's checkpoint threshold, so neither is set here.
constexpr const char* kStoreSettings[] = {
    "PRAGMA cipher_page_size = 1024",
    "PRAGMA kdf_iter = 64000",
    "PRAGMA cipher_use_hmac = ON",
    "PRAGMA cipher_hmac_algorithm = HMAC_SHA1",
    "PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA1",
    "PRAGMA foreign_keys=0",
    "PRAGMA recursive_triggers=0",
    "PRAGMA journal_mode=WAL",
};

class Connection {
public:
    explicit Connection(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            throw std::runtime_error("floor: cannot open the database");
        }
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void execute(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("floor: " + std::string(sqlite3_errmsg(db_)));
    }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(Connection& connection, const std::string& sql) {
        if (sqlite3_prepare_v2(connection.handle(), sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error("floor: cannot prepare " + sql);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void insert(const BareRow& row) {
        sqlite3_bind_text(statement_, 1, row.first.data(), static_cast<int>(row.first.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement_, 2, row.second.data(), static_cast<int>(row.second.size()),
                          SQLITE_STATIC);
        if (sqlite3_step(statement_) != SQLITE_DONE) throw std::runtime_error("floor: insert failed");
        sqlite3_reset(statement_);
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A table of the store's shape for each list (a rowid table keyed by a text uuid); no table
// name comes from the data.
inline std::string tableName(size_t index) {
    return "rows" + std::to_string(index);
}

// The rows in uuid order: each insert then appends to the uuid index instead of landing on a
// random page of it, which for random uuids in any other order costs several times as much.
inline std::vector<const BareRow*> inUuidOrder(const std::vector<BareRow>& rows) {
    std::vector<const BareRow*> sorted;
    sorted.reserve(rows.size());
    for (const auto& row : rows)
        sorted.push_back(&row);
    std::sort(sorted.begin(), sorted.end(),
              [](const BareRow* a, const BareRow* b) { return a->first < b->first; });
    return sorted;
}

}  // namespace bare_rows_detail

// Writes each list of rows (uuids unique within a list) as a table of a new database at file,
// one transaction for every rowsPerTransaction rows of a list, by the cheapest bare loop there
// is on the store's settings: one prepared plain INSERT, rows in uuid order. (An INSERT OR REPLACE
// may change more than one row, so inside a transaction SQLite first copies each page it changes
// into a statement journal, and SQLCipher enciphers every copy.) Closing the database is not
// timed: the store stays open.
inline BareWriteFigures writeRowsBare(const std::filesystem::path& file,
                                      const std::vector<const std::vector<BareRow>*>& tables,
                                      size_t rowsPerTransaction) {
    using namespace bare_rows_detail;
    BareWriteFigures figures;
    const auto setUp = std::chrono::steady_clock::now();
    Connection connection(file);
    connection.execute(kKeyPragma);
    for (const char* pragma : kStoreSettings)
        connection.execute(pragma);
    for (size_t i = 0; i < tables.size(); ++i)
        connection.execute("CREATE TABLE " + tableName(i) +
                           " (uuid TEXT NOT NULL PRIMARY KEY, payload TEXT NOT NULL)");
    figures.setUpSeconds = secondsSince(setUp);

    const auto write = std::chrono::steady_clock::now();
    for (size_t i = 0; i < tables.size(); ++i) {
        Statement insert(connection, "INSERT INTO " + tableName(i) + " (uuid, payload) VALUES (?, ?)");
        const auto rows = inUuidOrder(*tables[i]);
        for (size_t first = 0; first < rows.size(); first += rowsPerTransaction) {
            connection.execute("BEGIN");
            for (size_t j = first; j < std::min(rows.size(), first + rowsPerTransaction); ++j)
                insert.insert(*rows[j]);
            connection.execute("COMMIT");
        }
        figures.rows += rows.size();
    }
    figures.writeSeconds = secondsSince(write);
    return figures;
}

}  // namespace kurno::bench
