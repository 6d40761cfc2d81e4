#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "sync/store/sql/query.h"
#include "sync/store/sql/transacter.h"

namespace com::kurno::sync::store::passwords {

// The statements of table DeletedPasswordEntity. Writes replace a row with the same uuid.
class DeletedPasswordEntityQueries final : public sql::Transacter {
public:
    static constexpr int32_t kGetAllId = 701;
    static constexpr int32_t kInsertId = 702;
    static constexpr int32_t kRemoveAllId = 703;

    explicit DeletedPasswordEntityQueries(std::shared_ptr<sql::SqlDriver> driver)
        : sql::Transacter(std::move(driver)) {}

    // The uuids themselves.
    sql::Query<std::string> getAll() const;

    void insert(const std::string& uuid) const;
    void removeAll() const;
    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeByUuids(const std::vector<std::string>& uuids) const;
};

}  // namespace com::kurno::sync::store::passwords
