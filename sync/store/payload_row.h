#pragma once

#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store {

// The shape several tables share: one item's payload under its uuid, with a deleted flag.
// Each table still has a row type of its own (its own name and identity); it only declares
// its qualified name and takes this constructor.
template <class Derived>
class PayloadRow : public StoredRow<Derived> {
public:
    PayloadRow(std::string uuid, std::string payload, bool isDeleted)
        : uuid_(std::move(uuid)), payload_(std::move(payload)), isDeleted_(isDeleted) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("uuid", &PayloadRow::uuid_),
                          field("payload", &PayloadRow::payload_, {.masked = true}),
                          field("isDeleted", &PayloadRow::isDeleted_)};
    }

    const std::string& uuid() const { return uuid_; }
    const std::string& payload() const { return payload_; }
    bool isDeleted() const { return isDeleted_; }

private:
    std::string uuid_;
    std::string payload_;
    bool isDeleted_;
};

}  // namespace com::kurno::sync::store
