#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "sync/store/passwords/synched_password_entity.h"
#include "sync/store/sql/query.h"
#include "sync/store/sql/transacter.h"

namespace com::kurno::sync::store::passwords {

// The statements of table SynchedPasswordEntity. Writes replace a row with the same uuid.
class SynchedPasswordEntityQueries final : public sql::Transacter {
public:
    static constexpr int32_t kGetAllId = 801;
    static constexpr int32_t kInsertId = 802;
    static constexpr int32_t kRemoveAllId = 803;

    explicit SynchedPasswordEntityQueries(std::shared_ptr<sql::SqlDriver> driver)
        : sql::Transacter(std::move(driver)) {}

    sql::Query<SynchedPasswordEntity> getAll() const;

    // The same rows through rowFunction(uuid, payload, isDeleted).
    template <class RowFunction>
    auto getAll(RowFunction rowFunction) const
        -> sql::Query<std::invoke_result_t<RowFunction, std::string, std::string, bool>> {
        using Result = std::invoke_result_t<RowFunction, std::string, std::string, bool>;
        return sql::Query<Result>(
            driver_, kGetAllId, "SELECT * FROM SynchedPasswordEntity", 0, nullptr,
            [rowFunction](sql::SqlCursor& cursor) {
                return rowFunction(cursor.requireText(0), cursor.requireText(1), cursor.requireFlag(2));
            },
            "SynchedPasswordEntity", "getAll");
    }

    void insert(const std::string& uuid, const std::string& payload, bool isDeleted) const;
    void removeAll() const;
};

}  // namespace com::kurno::sync::store::passwords
