#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::data::synchronization {

// What a sync action asks for.
enum class ActionType {
    REPLACE,      // the item `uuid` now has the state in `item`
    DELETE,       // the item `uuid` is gone
    CHANGE_UUID,  // the item held under `uuid` now has the id and state of `item` (bookmarks only)
};

}  // namespace com::kurno::sync::data::synchronization

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::data::synchronization::ActionType> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.data.synchronization.ActionType";
    static constexpr std::array<std::string_view, 3> names{"REPLACE", "DELETE", "CHANGE_UUID"};
};
