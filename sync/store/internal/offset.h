#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::internal {

// Row of table offset: the server's cursor for one kind of data; an absent value starts the next pull from
// the beginning.
class Offset final : public StoredRow<Offset> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.internal.Offset";

    Offset(std::string entity_key, std::optional<std::string> offset_value)
        : entity_key_(std::move(entity_key)), offset_value_(std::move(offset_value)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("entity_key", &Offset::entity_key_),
                          field("offset_value", &Offset::offset_value_)};
    }

    const std::string& entity_key() const { return entity_key_; }
    const std::optional<std::string>& offset_value() const { return offset_value_; }

private:
    std::string entity_key_;
    std::optional<std::string> offset_value_;
};

}  // namespace com::kurno::sync::store::internal
