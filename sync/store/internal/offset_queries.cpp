/*
 * Defines the offset table's read, write and clear: the Offset-building read hands a constructor
 * lambda to the generic getOffset template, the write binds the key and the value, and the clear
 * runs with no parameters.
 */
#include "sync/store/internal/offset_queries.h"

namespace com::kurno::sync::store::internal {

sql::Query<Offset> OffsetQueries::getOffset(const std::string& entity_key) const {
    return getOffset(entity_key, [](std::string key, std::optional<std::string> value) {
        return Offset(std::move(key), std::move(value));
    });
}

void OffsetQueries::insertOffset(const std::string& entity_key,
                                 const std::optional<std::string>& offset_value) const {
    // REPLACE keeps one row per key: writing "a" and then "b" for the same key leaves only "b".
    driver_->execute(kInsertOffsetId, "REPLACE INTO offset (entity_key, offset_value)\nVALUES (?, ?)", 2,
                     [&](sql::SqlStatement& statement) {
                         statement.bindText(1, std::string_view(entity_key));
                         statement.bindText(2, offset_value);
                     });
}

void OffsetQueries::removeAll() const {
    // No binder is passed, because the statement has no placeholders.
    driver_->execute(kRemoveAllId, "DELETE FROM offset", 0, nullptr);
}

}  // namespace com::kurno::sync::store::internal
