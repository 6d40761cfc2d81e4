#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sync/store/sql/placeholders.h"
#include "sync/store/sql/transacter.h"
#include "sync/store/statement.h"
#include "sync/store/write_count.h"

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
        noteWrite();
        driver_->execute(kRemoveAllId, statement, 0, nullptr);
    }

    // How many writes went through this table's statements (WriteCount).
    uint64_t writeCount() const { return writes_.value(); }

protected:
    static constexpr std::string_view table() {
        return Row::kQualifiedName.substr(Row::kQualifiedName.rfind('.') + 1);
    }
    static std::string selectAll() { return "SELECT * FROM " + std::string(table()); }

    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeRowsByUuids(const std::vector<std::string>& uuids) const {
        noteWrite();
        sql::deleteWhereUuidIn(*driver_, table(), uuids);
    }

    void noteWrite() const { writes_.note(); }

private:
    WriteCount writes_;
};

}  // namespace com::kurno::sync::store
