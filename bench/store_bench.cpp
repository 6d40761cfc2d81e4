// Bulk write and read of the history outbox through the repository, against a floor measured in
// the same run: the same rows written by a bare prepared-statement loop with the same chunking
// on an encrypted database of the same schema and key handling. And the host's reports one at a
// time, each a transaction of its own, against the same statement committed on its own.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/store/db/database.h"
#include "sync/store/db/db_password_manager.h"
#include "sync/store/repository/chunks.h"
#include "sync/store/repository/history/history_repository.h"
#include "sync/store/repository/tabs/local_tabs_repository.h"

namespace {

using namespace com::kurno::sync;
using Clock = std::chrono::steady_clock;

// Both the store and the floor use this name, each in its own directory.
constexpr const char* kDatabaseName = "profile_sync.db";

// A scratch directory removed when the object dies.
class TemporaryDirectory {
public:
    // The tag and process id keep the two sides of one run, and parallel runs, from sharing a
    // directory; remove_all clears leftovers of an earlier run with the same id.
    explicit TemporaryDirectory(const std::string& tag)
        : path_(std::filesystem::temp_directory_path() /
                ("kurno-store-bench-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Every field carries the index, so all rows and their timestamps differ.
std::vector<data::entity::History> makeHistories(int64_t count) {
    std::vector<data::entity::History> histories;
    histories.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        histories.emplace_back("history-" + std::to_string(i), "Page title number " + std::to_string(i),
                               "https://www.example.com/articles/" + std::to_string(i) + "?ref=bench",
                               1700000000000 + i);
    }
    return histories;
}

void check(int resultCode, int expected, sqlite3* db) {
    if (resultCode != expected) throw std::runtime_error(sqlite3_errmsg(db));
}

// The floor: raw SQLite on an encrypted database, one prepared statement, chunks of 500.
class BareLoop {
public:
    // The scoped block lets the library create the schema and key file and close the database
    // before the raw connection opens the file.
    explicit BareLoop(const std::string& directory) {
        {
            data::db::Database database;  // creates the schema and the key file
            database.open(kDatabaseName, directory);
        }
        const std::string key = data::db::DBPasswordManager(directory).createOrDecryptKey();
        check(
            sqlite3_open_v2((directory + "/" + kDatabaseName).c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK, db_);
        // The key must be set before any other statement reads the encrypted file.
        exec("PRAGMA key = '" + key + "';");
        exec("PRAGMA journal_mode=WAL;");
    }
    ~BareLoop() {
        // Finalize comes before close; sqlite3_finalize does nothing for a report statement that
        // was never prepared.
        sqlite3_finalize(reportStatement_);
        sqlite3_close_v2(db_);
    }

    void exec(const std::string& sql) {
        check(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK, db_);
    }

    // The statement is prepared inside write, so its preparation is part of the timed floor.
    void write(const std::vector<data::entity::History>& rows, const std::vector<std::string>& payloads) {
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(
                  db_,
                  "REPLACE INTO PendingHistoryChangeEntity (uuid, payload, createdAtMs, isDeleted)\n"
                  "VALUES (?, ?, ?, ?)",
                  -1, &insert, nullptr),
              SQLITE_OK, db_);
        // One transaction per chunk: with a chunk size of 500, 10000 rows make twenty BEGIN/COMMIT
        // pairs.
        for (size_t start = 0; start < rows.size(); start += data::repository::kChunkSize) {
            const size_t end = std::min(rows.size(), start + data::repository::kChunkSize);
            exec("BEGIN;");
            for (size_t i = start; i < end; ++i) {
                // SQLITE_TRANSIENT has SQLite copy the texts, so the bound strings need not
                // outlive the step.
                sqlite3_bind_text(insert, 1, rows[i].uuid().data(), static_cast<int>(rows[i].uuid().size()),
                                  SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 2, payloads[i].data(), static_cast<int>(payloads[i].size()),
                                  SQLITE_TRANSIENT);
                sqlite3_bind_int64(insert, 3, rows[i].createdAtMs());
                sqlite3_bind_int64(insert, 4, 0);
                check(sqlite3_step(insert), SQLITE_DONE, db_);
                sqlite3_reset(insert);
            }
            exec("COMMIT;");
        }
        sqlite3_finalize(insert);
    }

    // One report: a tab's deletion, committed on its own.
    void report(const std::string& uuid) {
        // Prepared on the first report only and reused by every later report and iteration; the
        // destructor finalizes it.
        if (reportStatement_ == nullptr) {
            check(
                sqlite3_prepare_v2(db_, "REPLACE INTO LocalTab (uuid, payload, isDeleted)\nVALUES (?, ?, ?)",
                                   -1, &reportStatement_, nullptr),
                SQLITE_OK, db_);
        }
        sqlite3_bind_text(reportStatement_, 1, uuid.data(), static_cast<int>(uuid.size()), SQLITE_TRANSIENT);
        // A string literal outlives the statement, so SQLITE_STATIC lets SQLite skip copying the
        // empty payload.
        sqlite3_bind_text(reportStatement_, 2, "", 0, SQLITE_STATIC);
        sqlite3_bind_int64(reportStatement_, 3, 1);
        // No BEGIN is issued, so SQLite's autocommit makes each step a transaction of its own.
        check(sqlite3_step(reportStatement_), SQLITE_DONE, db_);
        sqlite3_reset(reportStatement_);
    }

    // Every row is copied into strings and its sizes summed into the returned count, so the read
    // does work the caller can keep with DoNotOptimize.
    size_t readAll() {
        sqlite3_stmt* select = nullptr;
        check(sqlite3_prepare_v2(db_, "SELECT * FROM PendingHistoryChangeEntity", -1, &select, nullptr),
              SQLITE_OK, db_);
        size_t bytes = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::string uuid(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
            std::string payload(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)));
            bytes += uuid.size() + payload.size() + static_cast<size_t>(sqlite3_column_int64(select, 1) & 1) +
                     static_cast<size_t>(sqlite3_column_int64(select, 3));
        }
        sqlite3_finalize(select);
        return bytes;
    }

private:
    // Owned by this object and closed in the destructor.
    sqlite3* db_ = nullptr;
    sqlite3_stmt* reportStatement_ = nullptr;
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor's bare database and the store's, side by side, each in a directory of its own.
struct FloorAndStore {
    // Members are built in declaration order, not in the order of this list. The directories exist
    // before floor and db open files in them, and database exists before db is opened from it, so
    // reordering the fields would break construction.
    explicit FloorAndStore(const std::string& tag)
        : floorDirectory(tag + "-floor"),
          storeDirectory(tag),
          floor(floorDirectory.path()),
          db(database.open(kDatabaseName, storeDirectory.path())) {}

    TemporaryDirectory floorDirectory;
    TemporaryDirectory storeDirectory;
    BareLoop floor;
    data::db::Database database;
    // Declared last, so it is destroyed first, before database and the directories.
    std::shared_ptr<store::SyncDatabase> db;
};

// Per row count: seconds per row through the repository, for the scaling summary.
std::map<int64_t, double>& repositorySecondsPerRow() {
    // A function-local static, filled by the write-and-read runs and read by main after all runs.
    static std::map<int64_t, double> results;
    return results;
}

void BM_HistoryRepositoryWriteAndRead(benchmark::State& state) {
    const int64_t count = state.range(0);
    // Rows and payloads are built once, outside every timed span.
    const auto histories = makeHistories(count);
    std::vector<std::string> payloads;
    payloads.reserve(histories.size());
    for (const auto& each : histories)
        payloads.push_back(data::adapter::toJsonString(each));

    // One database pair serves every iteration; both tables are emptied at the end of each
    // iteration.
    FloorAndStore side("history");
    BareLoop& floor = side.floor;
    const data::repository::history::HistoryRepository repository(side.db->historyQueries());

    double floorSeconds = 0;
    double repositorySeconds = 0;
    for (auto _ : state) {
        // The floor's span covers both its write and its full read, to match the repository's
        // insert plus getAll.
        auto start = Clock::now();
        floor.write(histories, payloads);
        benchmark::DoNotOptimize(floor.readAll());
        floorSeconds += secondsSince(start);

        start = Clock::now();
        repository.insert(histories, false);
        const auto rows = repository.getAll();
        benchmark::DoNotOptimize(rows.data());
        const double seconds = secondsSince(start);
        repositorySeconds += seconds;
        // The repository's seconds are what the benchmark reports as its time.
        state.SetIterationTime(seconds);
        // A short read marks the run as failed instead of reporting a time for lost rows.
        if (rows.size() != histories.size()) state.SkipWithError("rows were lost");

        // Cleanup runs outside both timed spans, so each iteration starts from empty tables.
        floor.exec("DELETE FROM PendingHistoryChangeEntity;");
        repository.removeAll();
    }
    const double iterations = static_cast<double>(state.iterations());
    // Per-iteration averages: 20 ms of floor over 10 iterations shows 2 ms.
    state.counters["floor_ms"] = 1000.0 * floorSeconds / iterations;
    state.counters["repository_ms"] = 1000.0 * repositorySeconds / iterations;
    // Repository time over floor time: 30 ms against 20 ms gives 1.5.
    state.counters["ratio"] = repositorySeconds / floorSeconds;
    state.counters["repository_ns_per_row"] =
        1e9 * repositorySeconds / iterations / static_cast<double>(count);
    // Stores seconds per row under N for the scaling line main prints.
    repositorySecondsPerRow()[count] = repositorySeconds / iterations / static_cast<double>(count);
}

// No iteration count is fixed, so the library picks how many iterations to run.
BENCHMARK(BM_HistoryRepositoryWriteAndRead)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A browser reports each change as it happens: one outbox write, committed on its own, through
// the tabs' outbox as the engine records a closed tab.
void BM_ReportsOneAtATime(benchmark::State& state) {
    const int64_t count = state.range(0);
    // The ids are built outside the timed spans.
    std::vector<std::string> uuids;
    for (int64_t i = 0; i < count; ++i)
        uuids.push_back("tab-" + std::to_string(i));

    FloorAndStore side("reports");
    BareLoop& floor = side.floor;
    const data::repository::tabs::LocalTabsRepository repository(side.db->localTabQueries());

    double floorSeconds = 0;
    double repositorySeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (const auto& uuid : uuids)
            floor.report(uuid);
        floorSeconds += secondsSince(start);

        start = Clock::now();
        for (const auto& uuid : uuids)
            repository.insertTabIfValid(uuid, std::nullopt, true);
        const double seconds = secondsSince(start);
        repositorySeconds += seconds;
        state.SetIterationTime(seconds);

        // Both tables are emptied outside the timing, so every iteration inserts into an empty
        // table.
        floor.exec("DELETE FROM LocalTab;");
        repository.removeAll();
    }
    const double iterations = static_cast<double>(state.iterations());
    // Microseconds per report: 200 reports taking 10 ms in one iteration show 50.
    state.counters["floor_us_per_report"] = 1e6 * floorSeconds / iterations / static_cast<double>(count);
    state.counters["repository_us_per_report"] =
        1e6 * repositorySeconds / iterations / static_cast<double>(count);
    state.counters["ratio"] = repositorySeconds / floorSeconds;
}

// 200 reports per iteration.
BENCHMARK(BM_ReportsOneAtATime)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& results = repositorySecondsPerRow();
    // The scaling line needs both sizes, so a filter that runs only one of them prints nothing.
    if (results.count(10000) != 0 && results.count(100000) != 0) {
        // Linear cost keeps the cost per row flat from N to 10 N.
        std::printf("scaling: cost per row at 100000 rows / at 10000 rows = %.2f\n",
                    results.at(100000) / results.at(10000));
    }
    return 0;
}
