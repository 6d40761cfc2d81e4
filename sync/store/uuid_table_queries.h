#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sync/store/queued_uuid.h"
#include "sync/store/sql/placeholders.h"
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
        this->write([&] {
            this->driver_->execute(Base::kInsertId, statement, 1, [&](sql::SqlStatement& bound) {
                bound.bindText(1, std::string_view(uuid));
            });
        });
    }

    void removeByUuids(const std::vector<std::string>& uuids) const { this->removeRowsByUuids(uuids); }

    // Every report with its place, in the order getAll gives the uuids.
    std::vector<QueuedUuid> getAllQueued() const {
        static const std::string statement = "SELECT rowid, uuid FROM " + std::string(Base::table());
        std::vector<QueuedUuid> queued;
        this->driver_->executeQuery(std::nullopt, statement, 0, nullptr, [&](sql::SqlCursor& cursor) {
            while (cursor.next())
                queued.push_back({cursor.requireLong(0), cursor.requireText(1)});
        });
        return queued;
    }

    // Removes each row that still holds the report as it was read: a uuid reported again since
    // holds a new place and stays. One statement for the whole list, one value bound per report
    // and two for the span of places, which keeps the statement to that part of the table (lists
    // read in table order are pieces of it): callers keep lists within SQLite's parameter limit.
    void removeQueued(std::span<const QueuedUuid> queued) const {
        if (queued.empty()) return;
        const auto [first, last] = std::ranges::minmax_element(
            queued,
            [](const QueuedUuid& one, const QueuedUuid& other) { return one.position < other.position; });
        const std::string statement = "DELETE FROM " + std::string(Base::table()) +
                                      "\nWHERE rowid BETWEEN ? AND ? AND rowid || ' ' || uuid IN " +
                                      sql::placeholderList(queued.size());
        this->write([&] {
            this->driver_->execute(
                std::nullopt, statement, static_cast<int>(queued.size() + 2), [&](sql::SqlStatement& bound) {
                    bound.bindLong(1, first->position);
                    bound.bindLong(2, last->position);
                    int index = 3;
                    for (const QueuedUuid& each : queued) {
                        const std::string key = std::to_string(each.position) + " " + each.uuid;
                        bound.bindText(index++, std::string_view(key));
                    }
                });
        });
    }
};

}  // namespace com::kurno::sync::store
