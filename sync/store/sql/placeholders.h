#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sync/store/sql/sql_driver.h"

namespace com::kurno::sync::store::sql {

// "(?,?,?)" for three values, "()" for none.
std::string placeholderList(size_t count);

// "DELETE FROM <table>\nWHERE uuid IN (?,...)" with every uuid bound in order, run as one
// statement without a cache identity (its text depends on the list's size).
void deleteWhereUuidIn(SqlDriver& driver, std::string_view table, const std::vector<std::string>& uuids);

}  // namespace com::kurno::sync::store::sql
