/*
 * Defines LocalTab's statements. getAll gives the templated getAll a row function that builds
 * LocalTab rows, and insert binds uuid, payload and the deletion flag to a REPLACE. The two
 * removals either clear the table or hand the uuid list to deleteWhereUuidIn.
 */
#include "sync/store/tabs/local_tab_queries.h"

#include "sync/store/sql/placeholders.h"

namespace com::kurno::sync::store::tabs {

sql::Query<LocalTab> LocalTabQueries::getAll() const {
    // The row function takes the columns as (uuid, payload, isDeleted) and moves the strings into
    // the row, so each read builds one LocalTab without copying its text.
    return getAll([](std::string uuid, std::string payload, bool isDeleted) {
        return LocalTab(std::move(uuid), std::move(payload), isDeleted);
    });
}

void LocalTabQueries::insert(const std::string& uuid, const std::string& payload, bool isDeleted) const {
    driver_->execute(kInsertId, "REPLACE INTO LocalTab (uuid, payload, isDeleted)\nVALUES (?, ?, ?)", 3,
                     [&](sql::SqlStatement& statement) {
                         // Positions count from 1 and follow the column list of the statement:
                         // uuid, payload, isDeleted.
                         statement.bindText(1, std::string_view(uuid));
                         statement.bindText(2, std::string_view(payload));
                         statement.bindBoolean(3, isDeleted);
                     });
}

// It takes no parameters and passes a null binder, so every row of the table goes, whoever queued
// it.
void LocalTabQueries::removeAll() const { driver_->execute(kRemoveAllId, "DELETE FROM LocalTab", 0, nullptr); }

void LocalTabQueries::removeByUuids(const std::vector<std::string>& uuids) const {
    sql::deleteWhereUuidIn(*driver_, "LocalTab", uuids);
}

}  // namespace com::kurno::sync::store::tabs
