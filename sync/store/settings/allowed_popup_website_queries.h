#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "sync/store/settings/allowed_popup_website.h"
#include "sync/store/sql/query.h"
#include "sync/store/sql/transacter.h"

namespace com::kurno::sync::store::settings {

// The statements of table AllowedPopupWebsite. Writes replace a row with the same uuid.
class AllowedPopupWebsiteQueries final : public sql::Transacter {
public:
    static constexpr int32_t kGetAllId = 501;
    static constexpr int32_t kInsertId = 502;
    static constexpr int32_t kRemoveAllId = 503;

    explicit AllowedPopupWebsiteQueries(std::shared_ptr<sql::SqlDriver> driver) : sql::Transacter(std::move(driver)) {}

    sql::Query<AllowedPopupWebsite> getAll() const;

    // The same rows through rowFunction(uuid, payload, isDeleted).
    template <class RowFunction>
    auto getAll(RowFunction rowFunction) const
        -> sql::Query<std::invoke_result_t<RowFunction, std::string, std::string, bool>> {
        using Result = std::invoke_result_t<RowFunction, std::string, std::string, bool>;
        return sql::Query<Result>(
            driver_, kGetAllId, "SELECT * FROM AllowedPopupWebsite", 0, nullptr,
            [rowFunction](sql::SqlCursor& cursor) {
                return rowFunction(cursor.requireText(0), cursor.requireText(1), cursor.requireFlag(2));
            },
            "AllowedPopupWebsite", "getAll");
    }

    void insert(const std::string& uuid, const std::string& payload, bool isDeleted) const;
    void removeAll() const;
    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeByUuids(const std::vector<std::string>& uuids) const;
};

}  // namespace com::kurno::sync::store::settings
