#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sync/data/model/object.h"
#include "sync/store/sql/sql_driver.h"
#include "sync/store/sql/sql_exception.h"

namespace com::kurno::sync::store::sql {

// Common base of query objects, for instance tests and text forms.
class QueryBase : public util::Object {
public:
    QueryBase(std::string group, std::string label) : group_(std::move(group)), label_(std::move(label)) {}

    KURNO_OBJECT_TYPE("com.kurno.sync.store.sql.Query", util::Object)
    // "<table group>:<read>", for example "History:getAll".
    std::string toString() const override { return group_ + ":" + label_; }

private:
    std::string group_;
    std::string label_;
};

// A read that has not run yet: it runs its statement every time its rows are asked for and
// maps each row through its row function.
template <class Row>
class Query final : public QueryBase {
public:
    using RowFunction = std::function<Row(SqlCursor&)>;

    Query(std::shared_ptr<SqlDriver> driver, StatementId id, std::string sql, int parameterCount,
          Binder binder, RowFunction rowFunction, std::string group, std::string label)
        : QueryBase(std::move(group), std::move(label)),
          driver_(std::move(driver)),
          id_(id),
          sql_(std::move(sql)),
          parameterCount_(parameterCount),
          binder_(std::move(binder)),
          rowFunction_(std::move(rowFunction)) {}

    std::vector<Row> executeAsList() const {
        std::vector<Row> rows;
        run([&](SqlCursor& cursor) {
            while (cursor.next())
                rows.push_back(rowFunction_(cursor));
        });
        return rows;
    }

    // The only row, or none; a second row is a state error.
    std::optional<Row> executeAsOneOrNull() const {
        std::optional<Row> row;
        run([&](SqlCursor& cursor) {
            if (!cursor.next()) return;
            row.emplace(rowFunction_(cursor));
            if (cursor.next()) throw SqlException("ResultSet returned more than 1 row for " + toString());
        });
        return row;
    }

    Row executeAsOne() const {
        auto row = executeAsOneOrNull();
        if (!row) throw SqlException("ResultSet returned null for " + toString());
        return std::move(*row);
    }

private:
    void run(const CursorReader& reader) const {
        driver_->executeQuery(id_, sql_, parameterCount_, binder_, reader);
    }

    std::shared_ptr<SqlDriver> driver_;
    StatementId id_;
    std::string sql_;
    int parameterCount_;
    Binder binder_;
    RowFunction rowFunction_;
};

}  // namespace com::kurno::sync::store::sql
