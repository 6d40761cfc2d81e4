#include "sync/store/sql/sql_statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <optional>
#include <string>

#include "sync/store/sql/sql_exception.h"

namespace com::kurno::sync::store::sql {
namespace {

// A table that a statement of the same connection is still reading: dropping it is refused at
// once each time (SQLite waits no busy timeout for that), so only the count of retries ends it.
class TableBeingRead {
public:
    TableBeingRead() {
        sqlite3_open(":memory:", &handle_);
        sqlite3_exec(handle_, "CREATE TABLE item (uuid TEXT); INSERT INTO item VALUES ('a'), ('b')", nullptr,
                     nullptr, nullptr);
        sqlite3_prepare_v2(handle_, "SELECT uuid FROM item", -1, &reading_, nullptr);
        sqlite3_step(reading_);
    }
    ~TableBeingRead() {
        sqlite3_finalize(reading_);
        sqlite3_close(handle_);
    }
    TableBeingRead(const TableBeingRead&) = delete;
    TableBeingRead& operator=(const TableBeingRead&) = delete;

    sqlite3* handle() const { return handle_; }

private:
    sqlite3* handle_ = nullptr;
    sqlite3_stmt* reading_ = nullptr;
};

TEST(StepWithRetriesTest, ContentionThatIsNeverWaitedForEndsAtTheRetryCount) {
    const TableBeingRead table;
    sqlite3_stmt* drop = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(table.handle(), "DROP TABLE item", -1, &drop, nullptr), SQLITE_OK);

    std::optional<std::string> failure;
    try {
        stepWithRetries(drop, std::chrono::minutes(1));
    } catch (const SqlException& error) {
        failure = error.what();
    }
    sqlite3_finalize(drop);

    EXPECT_EQ(failure, std::optional<std::string>("sqlite3_step retry count exceeded"));
}

}  // namespace
}  // namespace com::kurno::sync::store::sql
