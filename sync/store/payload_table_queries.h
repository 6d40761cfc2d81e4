#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sync/store/sql/placeholders.h"
#include "sync/store/sql/query.h"
#include "sync/store/sql/transacter.h"

namespace com::kurno::sync::store {

// The statements of a table of payload rows (uuid, payload, isDeleted): read every row, write
// one (replacing a row with the same uuid), clear. The table is named after its row type, and
// each table has its own block of statement identities starting at FirstId.
template <class Row, int32_t FirstId>
class PayloadTableQueries : public sql::Transacter {
public:
    static constexpr int32_t kGetAllId = FirstId;
    static constexpr int32_t kInsertId = FirstId + 1;
    static constexpr int32_t kRemoveAllId = FirstId + 2;

    explicit PayloadTableQueries(std::shared_ptr<sql::SqlDriver> driver) : sql::Transacter(std::move(driver)) {}

    sql::Query<Row> getAll() const {
        return getAll([](std::string uuid, std::string payload, bool isDeleted) {
            return Row(std::move(uuid), std::move(payload), isDeleted);
        });
    }

    // The same rows through rowFunction(uuid, payload, isDeleted).
    template <class RowFunction>
    auto getAll(RowFunction rowFunction) const
        -> sql::Query<std::invoke_result_t<RowFunction, std::string, std::string, bool>> {
        using Result = std::invoke_result_t<RowFunction, std::string, std::string, bool>;
        return sql::Query<Result>(
            driver_, kGetAllId, "SELECT * FROM " + std::string(table()), 0, nullptr,
            [rowFunction](sql::SqlCursor& cursor) {
                return rowFunction(cursor.requireText(0), cursor.requireText(1), cursor.requireFlag(2));
            },
            std::string(table()), "getAll");
    }

    void insert(const std::string& uuid, const std::string& payload, bool isDeleted) const {
        static const std::string statement =
            "REPLACE INTO " + std::string(table()) + " (uuid, payload, isDeleted)\nVALUES (?, ?, ?)";
        driver_->execute(kInsertId, statement, 3, [&](sql::SqlStatement& bound) {
            bound.bindText(1, std::string_view(uuid));
            bound.bindText(2, std::string_view(payload));
            bound.bindBoolean(3, isDeleted);
        });
    }

    void removeAll() const {
        static const std::string statement = "DELETE FROM " + std::string(table());
        driver_->execute(kRemoveAllId, statement, 0, nullptr);
    }

protected:
    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeRowsByUuids(const std::vector<std::string>& uuids) const {
        sql::deleteWhereUuidIn(*driver_, table(), uuids);
    }

private:
    static constexpr std::string_view table() {
        return Row::kQualifiedName.substr(Row::kQualifiedName.rfind('.') + 1);
    }
};

}  // namespace com::kurno::sync::store
