#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sync/store/sql/placeholders.h"
#include "sync/store/sql/query.h"
#include "sync/store/sql/transacter.h"

namespace com::kurno::sync::store {

// The statements of a table that only remembers ids: read them all, add one (replacing the same
// uuid), clear, remove a list. The table is named after its row type, and each table has its own
// block of statement identities starting at FirstId.
template <class Row, int32_t FirstId>
class UuidTableQueries : public sql::Transacter {
public:
    static constexpr int32_t kGetAllId = FirstId;
    static constexpr int32_t kInsertId = FirstId + 1;
    static constexpr int32_t kRemoveAllId = FirstId + 2;

    explicit UuidTableQueries(std::shared_ptr<sql::SqlDriver> driver) : sql::Transacter(std::move(driver)) {}

    sql::Query<std::string> getAll() const {
        return sql::Query<std::string>(
            driver_, kGetAllId, "SELECT * FROM " + std::string(table()), 0, nullptr,
            [](sql::SqlCursor& cursor) { return cursor.requireText(0); }, std::string(table()), "getAll");
    }

    void insert(const std::string& uuid) const {
        static const std::string statement = "REPLACE INTO " + std::string(table()) + " (uuid)\nVALUES (?)";
        driver_->execute(kInsertId, statement, 1,
                         [&](sql::SqlStatement& bound) { bound.bindText(1, std::string_view(uuid)); });
    }

    void removeAll() const {
        static const std::string statement = "DELETE FROM " + std::string(table());
        driver_->execute(kRemoveAllId, statement, 0, nullptr);
    }

    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeByUuids(const std::vector<std::string>& uuids) const {
        sql::deleteWhereUuidIn(*driver_, table(), uuids);
    }

private:
    static constexpr std::string_view table() {
        return Row::kQualifiedName.substr(Row::kQualifiedName.rfind('.') + 1);
    }
};

}  // namespace com::kurno::sync::store
