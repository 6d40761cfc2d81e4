#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace com::kurno::sync::store::sql {

// A prepared statement as a binder sees it: values by 1-based position.
class SqlStatement {
public:
    explicit SqlStatement(sqlite3_stmt* statement) : statement_(statement) {}

    void bindText(int index, std::string_view value);
    void bindText(int index, const std::optional<std::string>& value);
    void bindLong(int index, int64_t value);
    void bindLong(int index, const std::optional<int64_t>& value);
    void bindBoolean(int index, bool value) { bindLong(index, value ? 1 : 0); }
    void bindNull(int index);

private:
    void check(int resultCode) const;

    sqlite3_stmt* statement_;
};

// The rows of a running query; columns are counted from 0.
class SqlCursor {
public:
    // patience: how long a step may wait for the file in all (the connection's busy timeout).
    SqlCursor(sqlite3_stmt* statement, std::chrono::milliseconds patience)
        : statement_(statement), patience_(patience) {}

    // Advances to the next row; false when there is none.
    bool next();
    std::optional<std::string> getText(int column) const;
    std::optional<int64_t> getLong(int column) const;

    // For columns that cannot hold NULL under the schema; a NULL fails the read.
    std::string requireText(int column) const;
    int64_t requireLong(int column) const;
    // The text where the cursor holds it, valid until the cursor moves: a long read compares
    // texts without copying each.
    std::string_view requireTextView(int column) const;
    // Flags are true only when the stored integer is 1.
    bool requireFlag(int column) const { return requireLong(column) == 1; }

private:
    sqlite3_stmt* statement_;
    std::chrono::milliseconds patience_;
};

// Steps a statement, waiting out short contention for the file: busy or locked answers are
// retried after 1 ms, at most 50 times, and none once the step has waited `patience` in all; the
// failure's message says which of the two ended the wait. The busy timeout makes each attempt
// wait up to that long for another opening's lock: retried regardless, a lock held past it would
// keep the browser's thread 51 timeouts, minutes, before the failure came.
int stepWithRetries(sqlite3_stmt* statement, std::chrono::milliseconds patience);

}  // namespace com::kurno::sync::store::sql
