#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::triggers {

class SyncTriggerListener;

// The reasons a host gives for a sync. The library keeps no schedule: PERIODIC_SYNC is a reason
// the host gives, not a timer.
enum class SyncTrigger {
    SESSION_START,
    TABS_MANAGER_SHOWN,
    HISTORY_SCREEN_SHOWN,
    HISTORY_SCREEN_CLOSED,
    HISTORY_DELETED,
    SETTINGS_SCREEN_SHOWN,
    SETTINGS_SCREEN_CLOSED,
    BOOKMARKS_SCREEN_SHOWN,
    BOOKMARKS_CHANGED,
    PASSWORDS_CHANGED,
    PERIODIC_SYNC,
    PROFILE_SETTINGS_SCREEN_CLOSED,
    PASSWORD_MANAGER_SETTINGS_SCREEN_CLOSED,
    EMAIL_VERIFIED,
    ENCRYPTION_KEY_CHANGED,
};

// The calling thread's receiver of sync triggers; every thread starts with none. The host
// interface reads it; nothing in the library sets it, so installing one is up to the host side.
const std::shared_ptr<SyncTriggerListener>& syncTriggerListener();
void setSyncTriggerListener(std::shared_ptr<SyncTriggerListener> listener);

}  // namespace com::kurno::sync::triggers

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::triggers::SyncTrigger> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.triggers.SyncTrigger";
    static constexpr std::array<std::string_view, 15> names{"SESSION_START",
                                                            "TABS_MANAGER_SHOWN",
                                                            "HISTORY_SCREEN_SHOWN",
                                                            "HISTORY_SCREEN_CLOSED",
                                                            "HISTORY_DELETED",
                                                            "SETTINGS_SCREEN_SHOWN",
                                                            "SETTINGS_SCREEN_CLOSED",
                                                            "BOOKMARKS_SCREEN_SHOWN",
                                                            "BOOKMARKS_CHANGED",
                                                            "PASSWORDS_CHANGED",
                                                            "PERIODIC_SYNC",
                                                            "PROFILE_SETTINGS_SCREEN_CLOSED",
                                                            "PASSWORD_MANAGER_SETTINGS_SCREEN_CLOSED",
                                                            "EMAIL_VERIFIED",
                                                            "ENCRYPTION_KEY_CHANGED"};
};
