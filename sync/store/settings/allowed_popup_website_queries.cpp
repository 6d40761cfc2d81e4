/*
 * Binds the AllowedPopupWebsite table's statements to the driver. Each write is a single
 * statement, and reads map columns into AllowedPopupWebsite rows.
 */
#include "sync/store/settings/allowed_popup_website_queries.h"

#include "sync/store/sql/placeholders.h"

namespace com::kurno::sync::store::settings {

sql::Query<AllowedPopupWebsite> AllowedPopupWebsiteQueries::getAll() const {
    // The generic getAll supplies uuid, payload and isDeleted in that order; the lambda only
    // builds the row.
    return getAll([](std::string uuid, std::string payload, bool isDeleted) {
        return AllowedPopupWebsite(std::move(uuid), std::move(payload), isDeleted);
    });
}

void AllowedPopupWebsiteQueries::insert(const std::string& uuid, const std::string& payload, bool isDeleted) const {
    // REPLACE overwrites a uuid that is already present rather than rejecting it. Bindings are
    // 1-based, matching the three placeholders in order.
    driver_->execute(kInsertId, "REPLACE INTO AllowedPopupWebsite (uuid, payload, isDeleted)\nVALUES (?, ?, ?)", 3,
                     [&](sql::SqlStatement& statement) {
                         statement.bindText(1, std::string_view(uuid));
                         statement.bindText(2, std::string_view(payload));
                         statement.bindBoolean(3, isDeleted);
                     });
}

void AllowedPopupWebsiteQueries::removeAll() const {
    // Empties the table with no parameters, hence the count 0 and no binder.
    driver_->execute(kRemoveAllId, "DELETE FROM AllowedPopupWebsite", 0, nullptr);
}

void AllowedPopupWebsiteQueries::removeByUuids(const std::vector<std::string>& uuids) const {
    sql::deleteWhereUuidIn(*driver_, "AllowedPopupWebsite", uuids);
}

}  // namespace com::kurno::sync::store::settings
