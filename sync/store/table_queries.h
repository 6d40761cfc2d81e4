#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sync/store/sql/placeholders.h"
#include "sync/store/sql/transacter.h"
#include "sync/store/statement.h"
#include "sync/store/table_write_counter.h"
#include "sync/store/table_writes.h"

namespace com::kurno::sync::store {

// What the statement templates of simple tables share: the table is named after its row type,
// its statements are the three Statements name, and every such table can be cleared and have
// rows removed by uuid.
template <class Row, TableStatements Statements>
class TableQueries : public sql::Transacter {
public:
    static constexpr sql::StatementId kGetAllId = statementId(Statements.getAll);
    static constexpr sql::StatementId kInsertId = statementId(Statements.insert);
    static constexpr sql::StatementId kRemoveAllId = statementId(Statements.removeAll);

    explicit TableQueries(std::shared_ptr<sql::SqlDriver> driver) : sql::Transacter(std::move(driver)) {}

    void removeAll() const {
        static const std::string statement = "DELETE FROM " + std::string(table());
        write([&] { driver_->execute(kRemoveAllId, statement, 0, nullptr); });
    }

    // How many writes went through this table's statements (WriteCount).
    uint64_t writeCount() const { return writes_.countedHere(); }
    // The same, and for a table whose writes the database counts too, that count.
    TableWrites writesSoFar() const { return writes_.soFar(); }

protected:
    static constexpr std::string_view table() {
        return Row::kQualifiedName.substr(Row::kQualifiedName.rfind('.') + 1);
    }
    static std::string selectAll() { return "SELECT * FROM " + std::string(table()); }

    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeRowsByUuids(const std::vector<std::string>& uuids) const {
        write([&] { sql::deleteWhereUuidIn(*driver_, table(), uuids); });
    }

    // The writes of an outbox are counted in the database too (StoredWriteCount), for every
    // opening of the store to see.
    void countWritesInTheDatabase() { writes_ = TableWriteCounter(driver_, table()); }

    // Runs one write of the table's, counted.
    template <class Statement>
    void write(Statement&& statement) const {
        writes_.write(std::forward<Statement>(statement));
    }

private:
    TableWriteCounter writes_;
};

}  // namespace com::kurno::sync::store
