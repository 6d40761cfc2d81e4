#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sync/store/payload_table_queries.h"

namespace com::kurno::sync::store {

// A payload table that holds a synchronized snapshot. Its rows are read in the order they were
// written (rowid order), and that order is part of the snapshot: the next merge takes the items
// in it. These statements let a writer change only the rows that differ while keeping that order,
// by placing each row it writes at a rowid of its choosing.
template <class Row, TableStatements Statements, PlacedStatements Placed>
class SnapshotTableQueries : public PayloadTableQueries<Row, Statements> {
    using Base = PayloadTableQueries<Row, Statements>;

public:
    using Base::Base;

    // Every row with its place, in table order: visit(rowid, uuid, payload, isDeleted).
    template <class Visit>
    void forEachPlacedRow(Visit&& visit) const {
        static const std::string statement =
            "SELECT rowid, uuid, payload, isDeleted FROM " + std::string(Base::table()) + " ORDER BY rowid";
        this->driver_->executeQuery(statementId(Placed.getPlaced), statement, 0, nullptr,
                                    [&](sql::SqlCursor& cursor) {
                                        while (cursor.next())
                                            visit(cursor.requireLong(0), cursor.requireText(1),
                                                  cursor.requireText(2), cursor.requireFlag(3));
                                    });
    }

    // Writes the row at the given place, replacing a row with the same uuid or the same place.
    void insertAt(int64_t rowid, const std::string& uuid, const std::string& payload, bool isDeleted) const {
        static const std::string statement = "REPLACE INTO " + std::string(Base::table()) +
                                             " (rowid, uuid, payload, isDeleted)\nVALUES (?, ?, ?, ?)";
        this->write([&] {
            this->driver_->execute(statementId(Placed.insertAt), statement, 4, [&](sql::SqlStatement& bound) {
                bound.bindLong(1, rowid);
                bound.bindText(2, std::string_view(uuid));
                bound.bindText(3, std::string_view(payload));
                bound.bindBoolean(4, isDeleted);
            });
        });
    }

    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeByUuids(const std::vector<std::string>& uuids) const { this->removeRowsByUuids(uuids); }
};

}  // namespace com::kurno::sync::store
