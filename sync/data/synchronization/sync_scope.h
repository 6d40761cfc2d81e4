/*
 * Declares the kinds of data a sync request names and registers them with the enum support under a
 * qualified name and one text name each.
 */
#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::data::synchronization {

// The kinds of data a sync request names.
enum class SyncScope { BOOKMARKS, HISTORY, SETTINGS, TABS, PASSWORDS };

}  // namespace com::kurno::sync::data::synchronization

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::data::synchronization::SyncScope> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.data.synchronization.SyncScope";
    // The names are listed in the same order as the enumerators; adding a scope needs its name at
    // the matching position.
    static constexpr std::array<std::string_view, 5> names{"BOOKMARKS", "HISTORY", "SETTINGS", "TABS",
                                                           "PASSWORDS"};
};
