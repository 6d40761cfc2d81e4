/*
 * Binds the AllowedHttpWebsite table's statements to the driver. Reads build rows through the
 * generic getAll, and each write runs one statement.
 */
#include "sync/store/settings/allowed_http_website_queries.h"

#include "sync/store/sql/placeholders.h"

namespace com::kurno::sync::store::settings {

sql::Query<AllowedHttpWebsite> AllowedHttpWebsiteQueries::getAll() const {
    // Columns arrive as uuid, payload, isDeleted and are moved into the row.
    return getAll([](std::string uuid, std::string payload, bool isDeleted) {
        return AllowedHttpWebsite(std::move(uuid), std::move(payload), isDeleted);
    });
}

void AllowedHttpWebsiteQueries::insert(const std::string& uuid, const std::string& payload, bool isDeleted) const {
    // REPLACE keys on the uuid primary key, so inserting an existing uuid overwrites its payload
    // and flag. Parameters bind from 1, and the count 3 matches the three placeholders.
    driver_->execute(kInsertId, "REPLACE INTO AllowedHttpWebsite (uuid, payload, isDeleted)\nVALUES (?, ?, ?)", 3,
                     [&](sql::SqlStatement& statement) {
                         statement.bindText(1, std::string_view(uuid));
                         statement.bindText(2, std::string_view(payload));
                         statement.bindBoolean(3, isDeleted);
                     });
}

void AllowedHttpWebsiteQueries::removeAll() const {
    driver_->execute(kRemoveAllId, "DELETE FROM AllowedHttpWebsite", 0, nullptr);
}

void AllowedHttpWebsiteQueries::removeByUuids(const std::vector<std::string>& uuids) const {
    // Builds one DELETE for the whole list through the shared helper.
    sql::deleteWhereUuidIn(*driver_, "AllowedHttpWebsite", uuids);
}

}  // namespace com::kurno::sync::store::settings
