/*
 * Builds the parenthesized list of SQL parameter markers for a count, and uses it to delete a
 * table's rows whose uuid is in a list, binding each uuid in order.
 */
#include "sync/store/sql/placeholders.h"

namespace com::kurno::sync::store::sql {

std::string placeholderList(size_t count) {
    if (count == 0) return "()";
    std::string list = "(?";
    // "(?", then ",?" for each further value, then ")" is 2 * count + 1 characters: 7 for three,
    // "(?,?,?)".
    list.reserve(2 * count + 1);
    for (size_t i = 1; i < count; ++i)
        list += ",?";
    list += ")";
    return list;
}

void deleteWhereUuidIn(SqlDriver& driver, std::string_view table, const std::vector<std::string>& uuids) {
    std::string sql = "DELETE FROM ";
    sql += table;
    sql += "\nWHERE uuid IN ";
    sql += placeholderList(uuids.size());
    driver.execute(std::nullopt, sql, static_cast<int>(uuids.size()), [&uuids](SqlStatement& statement) {
        int position = 1;
        for (const auto& uuid : uuids)
            statement.bindText(position++, std::string_view(uuid));
    });
}

}  // namespace com::kurno::sync::store::sql
