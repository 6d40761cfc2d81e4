#pragma once

#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store {

// The shape of the tables that only remember ids (deletions not yet pushed). Each table still
// has a row type of its own; it only declares its qualified name and takes this constructor.
template <class Derived>
class UuidRow : public StoredRow<Derived> {
public:
    explicit UuidRow(std::string uuid) : uuid_(std::move(uuid)) {}

    static constexpr auto fields() { return std::tuple{util::field("uuid", &UuidRow::uuid_)}; }

    const std::string& uuid() const { return uuid_; }

private:
    std::string uuid_;
};

}  // namespace com::kurno::sync::store
