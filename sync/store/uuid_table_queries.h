#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sync/store/sql/query.h"
#include "sync/store/table_queries.h"

namespace com::kurno::sync::store {

// The statements of a table that only remembers ids: read them all, add one (replacing the same
// uuid), clear, remove a list.
template <class Row, TableStatements Statements>
class UuidTableQueries : public TableQueries<Row, Statements> {
    using Base = TableQueries<Row, Statements>;

public:
    using Base::Base;

    sql::Query<std::string> getAll() const {
        return sql::Query<std::string>(
            this->driver_, Base::kGetAllId, Base::selectAll(), 0, nullptr,
            [](sql::SqlCursor& cursor) { return cursor.requireText(0); }, std::string(Base::table()),
            "getAll");
    }

    void insert(const std::string& uuid) const {
        static const std::string statement =
            "REPLACE INTO " + std::string(Base::table()) + " (uuid)\nVALUES (?)";
        this->noteWrite();
        this->driver_->execute(Base::kInsertId, statement, 1,
                               [&](sql::SqlStatement& bound) { bound.bindText(1, std::string_view(uuid)); });
    }

    void removeByUuids(const std::vector<std::string>& uuids) const { this->removeRowsByUuids(uuids); }
};

}  // namespace com::kurno::sync::store
