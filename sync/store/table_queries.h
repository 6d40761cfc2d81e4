#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sync/store/sql/placeholders.h"
#include "sync/store/sql/transacter.h"

namespace com::kurno::sync::store {

// What the statement templates of simple tables share: the table is named after its row type,
// each table has its own block of statement identities starting at FirstId, and every such table
// can be cleared and have rows removed by uuid.
template <class Row, int32_t FirstId>
class TableQueries : public sql::Transacter {
public:
    static constexpr int32_t kGetAllId = FirstId;
    static constexpr int32_t kInsertId = FirstId + 1;
    static constexpr int32_t kRemoveAllId = FirstId + 2;

    explicit TableQueries(std::shared_ptr<sql::SqlDriver> driver) : sql::Transacter(std::move(driver)) {}

    void removeAll() const {
        static const std::string statement = "DELETE FROM " + std::string(table());
        driver_->execute(kRemoveAllId, statement, 0, nullptr);
    }

protected:
    static constexpr std::string_view table() {
        return Row::kQualifiedName.substr(Row::kQualifiedName.rfind('.') + 1);
    }
    static std::string selectAll() { return "SELECT * FROM " + std::string(table()); }

    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeRowsByUuids(const std::vector<std::string>& uuids) const {
        sql::deleteWhereUuidIn(*driver_, table(), uuids);
    }
};

}  // namespace com::kurno::sync::store
