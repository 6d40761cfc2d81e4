#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/history.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/setting.h"
#include "sync/data/entity/tab.h"
#include "sync/data/model/object.h"
#include "sync/data/model/record.h"
#include "sync/data/synchronization/action_type.h"

namespace com::kurno::sync::data::synchronization {

// A change about one item: from the engine to the host, a change to apply to the host's data;
// from the host to the engine, a local change to push. Sealed: its only kinds are the seven
// nested below, one per entity. It has no fields of its own; code works on the concrete kind.
class SyncAction : public util::Object {
public:
    class AllowedHttpWebsiteSyncAction;
    class AllowedPopupWebsiteSyncAction;
    class BookmarkSyncAction;
    class HistorySyncAction;
    class PasswordSyncAction;
    class SettingSyncAction;
    class TabSyncAction;

    KURNO_OBJECT_TYPE("com.kurno.sync.data.synchronization.SyncAction", util::Object)

protected:
    SyncAction() = default;
};

// The three fields every kind shares; `item` is the kind's entity record, absent allowed.
// Nothing checks that the item agrees with the action type or the uuid: that is up to the
// builder and the receiver of the action.
template <class Kind, class Item>
class SyncActionOf : public util::Record<Kind, SyncAction> {
public:
    using ItemType = Item;

    SyncActionOf(ActionType actionType, std::string uuid, std::optional<Item> item)
        : actionType_(actionType), uuid_(std::move(uuid)), item_(std::move(item)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("actionType", &SyncActionOf::actionType_),
                          field("uuid", &SyncActionOf::uuid_), field("item", &SyncActionOf::item_)};
    }

    ActionType actionType() const { return actionType_; }
    // The id of the item the action is about.
    const std::string& uuid() const { return uuid_; }
    const std::optional<Item>& item() const { return item_; }

private:
    ActionType actionType_;
    std::string uuid_;
    std::optional<Item> item_;
};

// Each kind differs from the others only in its name and its item's record type.
#define KURNO_SYNC_ACTION_KIND(Kind, Item)                                       \
    class SyncAction::Kind final : public SyncActionOf<SyncAction::Kind, Item> { \
    public:                                                                      \
        static constexpr std::string_view kQualifiedName =                       \
            "com.kurno.sync.data.synchronization.SyncAction." #Kind;             \
        using SyncActionOf::SyncActionOf;                                        \
    };                                                                           \
    using Kind = SyncAction::Kind;

KURNO_SYNC_ACTION_KIND(AllowedHttpWebsiteSyncAction, entity::AllowedHttpWebsite)
KURNO_SYNC_ACTION_KIND(AllowedPopupWebsiteSyncAction, entity::AllowedPopupWebsite)
KURNO_SYNC_ACTION_KIND(BookmarkSyncAction, entity::Bookmark)  // the only kind that carries CHANGE_UUID
KURNO_SYNC_ACTION_KIND(HistorySyncAction, entity::History)
KURNO_SYNC_ACTION_KIND(PasswordSyncAction, entity::Password)  // its text form masks the password
KURNO_SYNC_ACTION_KIND(SettingSyncAction, entity::Setting)
KURNO_SYNC_ACTION_KIND(TabSyncAction, entity::Tab)

#undef KURNO_SYNC_ACTION_KIND

}  // namespace com::kurno::sync::data::synchronization
