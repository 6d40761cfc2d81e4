#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "sync/store/settings/allowed_http_website.h"
#include "sync/store/sql/query.h"
#include "sync/store/sql/transacter.h"

namespace com::kurno::sync::store::settings {

// The statements of table AllowedHttpWebsite. Writes replace a row with the same uuid.
class AllowedHttpWebsiteQueries final : public sql::Transacter {
public:
    static constexpr int32_t kGetAllId = 601;
    static constexpr int32_t kInsertId = 602;
    static constexpr int32_t kRemoveAllId = 603;

    explicit AllowedHttpWebsiteQueries(std::shared_ptr<sql::SqlDriver> driver) : sql::Transacter(std::move(driver)) {}

    sql::Query<AllowedHttpWebsite> getAll() const;

    // The same rows through rowFunction(uuid, payload, isDeleted).
    template <class RowFunction>
    auto getAll(RowFunction rowFunction) const
        -> sql::Query<std::invoke_result_t<RowFunction, std::string, std::string, bool>> {
        using Result = std::invoke_result_t<RowFunction, std::string, std::string, bool>;
        return sql::Query<Result>(
            driver_, kGetAllId, "SELECT * FROM AllowedHttpWebsite", 0, nullptr,
            [rowFunction](sql::SqlCursor& cursor) {
                return rowFunction(cursor.requireText(0), cursor.requireText(1), cursor.requireFlag(2));
            },
            "AllowedHttpWebsite", "getAll");
    }

    void insert(const std::string& uuid, const std::string& payload, bool isDeleted) const;
    void removeAll() const;
    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeByUuids(const std::vector<std::string>& uuids) const;
};

}  // namespace com::kurno::sync::store::settings
