#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sync/store/payload_table_queries.h"

namespace com::kurno::sync::store {

// The statements of an outbox of payload rows (uuid, payload, isDeleted): besides those of every
// payload table, rows can be removed by uuid, or one row only while it still holds what it held
// when it was read. The second is how a push is cleaned up: a change the host reports while a
// run is under way rewrites its row, and that newer change must stay for the next push. Its
// writes are counted in the database too, for a reader in any opening of the store.
template <class Row, TableStatements Statements, Statement RemoveUnchanged>
class OutboxTableQueries : public PayloadTableQueries<Row, Statements> {
    using Base = PayloadTableQueries<Row, Statements>;

public:
    static constexpr sql::StatementId kRemoveUnchangedId = statementId(RemoveUnchanged);

    explicit OutboxTableQueries(std::shared_ptr<sql::SqlDriver> driver) : Base(std::move(driver)) {
        this->countWritesInTheDatabase();
    }

    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeByUuids(const std::vector<std::string>& uuids) const { this->removeRowsByUuids(uuids); }

    // Removes the row of the same uuid while its payload and deleted flag are still the given
    // row's. The flag is compared as it reads (true only for 1), so a row always matches itself.
    void removeIfUnchanged(const Row& row) const {
        static const std::string statement = "DELETE FROM " + std::string(Base::table()) +
                                             "\nWHERE uuid = ? AND payload = ? AND (isDeleted = 1) = ?";
        this->write([&] {
            this->driver_->execute(kRemoveUnchangedId, statement, 3, [&](sql::SqlStatement& bound) {
                bound.bindText(1, std::string_view(row.uuid()));
                bound.bindText(2, std::string_view(row.payload()));
                bound.bindBoolean(3, row.isDeleted());
            });
        });
    }
};

}  // namespace com::kurno::sync::store
