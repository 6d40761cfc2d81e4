#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sync/data/synchronization/action_type.h"
#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::synchronization::impl {

// The pulled item's payload as an Item: the reading the item keeps, else what `read` makes of the
// payload; none when it does not read.
template <class Item, class Reader>
std::optional<Item> itemOfPulledPayload(const sync::data::synchronization::SyncItem& pulled, Reader& read) {
    if (const Item* kept = pulled.template payloadReadAs<Item>()) return *kept;
    try {
        return read(std::string_view(pulled.payload()));
    } catch (const std::exception&) {
        // Left without an item: what the action's consumer makes of that is its own rule.
        return std::nullopt;
    }
}

// One action per pulled item, in order: DELETE for a deleted item, else REPLACE, under the item's
// uuid, carrying the payload read by `read` (or the reading the item keeps) when the item is of
// entity `entityName` and its payload reads. An item that does not read gives an action without
// an item; this never fails.
template <class Action, class Reader>
std::vector<Action> actionsOfPulledItems(const std::vector<sync::data::synchronization::SyncItem>& items,
                                         const std::string& entityName, Reader read) {
    using Item = typename Action::ItemType;
    std::vector<Action> actions;
    actions.reserve(items.size());
    for (const auto& pulled : items) {
        std::optional<Item> item;
        if (pulled.entity() == entityName) item = itemOfPulledPayload<Item>(pulled, read);
        const auto type = pulled.isDeleted() ? sync::data::synchronization::ActionType::DELETE
                                             : sync::data::synchronization::ActionType::REPLACE;
        actions.emplace_back(type, pulled.uuid(), std::move(item));
    }
    return actions;
}

}  // namespace com::kurno::sync::synchronization::impl
