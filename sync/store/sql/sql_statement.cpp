/*
 * Binds values into SQLite statements and reads their rows, turning each failing SQLite answer
 * into an SqlException that carries the primary result code. Binding goes through check, which
 * accepts only SQLITE_OK. Row reads go through stepWithRetries, which SqlCursor::next calls with
 * the cursor's patience. The get readers answer nullopt for a NULL column, while the require
 * readers fail on one.
 */
#include "sync/store/sql/sql_statement.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "sync/store/sql/sql_exception.h"

namespace com::kurno::sync::store::sql {

namespace {
// Bounds only contention that SQLite answers at once. Fifty retries with 1 ms pauses add about 50
// ms of sleeping, far below a busy timeout.
constexpr int kMaxStepRetries = 50;
constexpr auto kStepRetryPause = std::chrono::milliseconds(1);

bool isContention(int resultCode) {
    // Extended result codes keep the primary code in the low byte. For example,
    // SQLITE_BUSY_SNAPSHOT (517) masked with 0xff gives 5, which is SQLITE_BUSY, so it counts as
    // contention too.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}
}  // namespace

// Only the bind calls use this check, which is why its message speaks of a parameter.
void SqlStatement::check(int resultCode) const {
    if (resultCode != SQLITE_OK) {
        throw SqlException(std::string("Could not bind a statement parameter: ") + sqlite3_errstr(resultCode),
                           resultCode & 0xff);
    }
}

void SqlStatement::bindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT: the value may not outlive the call.
    check(
        sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
}

void SqlStatement::bindText(int index, const std::optional<std::string>& value) {
    if (value) {
        bindText(index, std::string_view(*value));
    } else {
        bindNull(index);
    }
}

void SqlStatement::bindLong(int index, int64_t value) {
    check(sqlite3_bind_int64(statement_, index, static_cast<sqlite3_int64>(value)));
}

void SqlStatement::bindLong(int index, const std::optional<int64_t>& value) {
    if (value) {
        bindLong(index, *value);
    } else {
        bindNull(index);
    }
}

void SqlStatement::bindNull(int index) {
    check(sqlite3_bind_null(statement_, index));
}

int stepWithRetries(sqlite3_stmt* statement, std::chrono::milliseconds patience) {
    const auto start = std::chrono::steady_clock::now();
    // The first step is attempt 0, so the count failure comes on the 51st step, after 50 pauses.
    // The time check runs before the count check, so a long wait reports the timeout even when the
    // count is also spent.
    for (int attempt = 0;; ++attempt) {
        const int resultCode = sqlite3_step(statement);
        if (!isContention(resultCode)) {
            return resultCode;
        }
        // Said apart: a lock held past the busy timeout is another opening's long write, while
        // the retries run out on contention that SQLite does not wait for.
        if (std::chrono::steady_clock::now() - start >= patience) {
            throw SqlException("sqlite3_step waited past the busy timeout", resultCode & 0xff);
        }
        if (attempt >= kMaxStepRetries) {
            throw SqlException("sqlite3_step retry count exceeded", resultCode & 0xff);
        }
        std::this_thread::sleep_for(kStepRetryPause);
    }
}

bool SqlCursor::next() {
    const int resultCode = stepWithRetries(statement_, patience_);
    if (resultCode == SQLITE_ROW) return true;
    if (resultCode == SQLITE_DONE) return false;
    // Any result other than a row or done, contention included once it is past the retries,
    // reports the connection's latest error message.
    throw SqlException(sqlite3_errmsg(sqlite3_db_handle(statement_)), resultCode & 0xff);
}

std::optional<std::string> SqlCursor::getText(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    // A non-NULL empty text may come back as a null pointer, and it reads as an empty string
    // rather than as nullopt.
    return std::string(text == nullptr ? "" : text, static_cast<size_t>(size));
}

std::optional<int64_t> SqlCursor::getLong(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return static_cast<int64_t>(sqlite3_column_int64(statement_, column));
}

std::string SqlCursor::requireText(int column) const {
    return std::string(requireTextView(column));
}

std::string_view SqlCursor::requireTextView(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL)
        throw SqlException("Unexpected NULL in column " + std::to_string(column));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return text == nullptr ? std::string_view() : std::string_view(text, static_cast<size_t>(size));
}

int64_t SqlCursor::requireLong(int column) const {
    // Goes through getLong so that the NULL test is shared with the optional read.
    const auto value = getLong(column);
    if (!value) throw SqlException("Unexpected NULL in column " + std::to_string(column));
    return *value;
}

}  // namespace com::kurno::sync::store::sql
