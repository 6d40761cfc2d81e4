#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "sync/store/sql/sql_driver.h"
#include "sync/store/stored_write_count.h"
#include "sync/store/table_writes.h"
#include "sync/store/write_count.h"

namespace com::kurno::sync::store {

// Counts one table's writes: always as this opening of the store sees them (WriteCount), and for
// a table whose writes every opening must see, in the database too (StoredWriteCount). Copies
// share the counts, as the query objects that hold them do.
class TableWriteCounter {
public:
    // Counted by this opening only.
    TableWriteCounter() = default;
    // Counted in the database too.
    TableWriteCounter(std::shared_ptr<sql::SqlDriver> driver, std::string_view table)
        : stored_(std::in_place, std::move(driver), table) {}

    // Runs one write of the table's, counted.
    template <class Statement>
    void write(Statement&& statement) const {
        here_.note();
        if (stored_) {
            stored_->countWrite(statement);
        } else {
            statement();
        }
    }

    uint64_t countedHere() const { return here_.value(); }
    TableWrites soFar() const { return {here_.value(), stored_ ? stored_->read() : std::nullopt}; }

private:
    WriteCount here_;
    std::optional<StoredWriteCount> stored_;
};

}  // namespace com::kurno::sync::store
