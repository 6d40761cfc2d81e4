/*
 * Turns bookmarks and passwords into texts keyed by uuid, both from a device's host lists and from
 * the server's versions of each item. The server side walks the versions in order, so each uuid
 * ends with its last version's text. A uuid gets no text when that last version is deleted or its
 * payload cannot be read.
 */
#include "testing/simulation/held_values.h"

#include <exception>

#include "sync/data/adapter/entity_payloads.h"

namespace kurno::testing::simulation {

namespace {

namespace entity = com::kurno::sync::data::entity;
namespace adapter = com::kurno::sync::data::adapter;

template <class Item>
std::map<std::string, std::string> valuesByUuid(const std::vector<Item>& items) {
    std::map<std::string, std::string> values;
    // A later item with the same uuid overwrites the earlier one's text.
    for (const auto& item : items)
        values[item.uuid()] = valueOf(item);
    return values;
}

template <class Read>
std::map<std::string, std::string> lastLiveValues(const std::vector<server::WireItem>& items, Read read) {
    std::map<std::string, std::string> values;
    for (const auto& item : items) {
        // Erasing first means a deleted or unreadable last version leaves no older value behind.
        values.erase(item.uuid);
        if (item.isDeleted) continue;
        // A version enciphered under an earlier key is not one this check can read.
        try {
            values[item.uuid] = valueOf(read(item.payload));
        } catch (const std::exception&) {}
    }
    return values;
}

}  // namespace

std::string valueOf(const entity::Bookmark& bookmark) {
    return bookmark.title() + " | " + bookmark.url();
}

std::string valueOf(const entity::Password& password) {
    return password.host() + " | " + password.login() + " | " + password.password();
}

std::map<std::string, std::string> valuesOf(const std::vector<entity::Bookmark>& bookmarks) {
    return valuesByUuid(bookmarks);
}

std::map<std::string, std::string> valuesOf(const std::vector<entity::Password>& passwords) {
    return valuesByUuid(passwords);
}

std::map<std::string, std::string> serverBookmarkValues(const std::vector<server::WireItem>& items) {
    return lastLiveValues(items, [](const std::string& payload) { return adapter::toBookmark(payload); });
}

std::map<std::string, std::string> serverPasswordValues(const std::vector<server::WireItem>& items) {
    return lastLiveValues(items, [](const std::string& payload) { return adapter::toPassword(payload); });
}

}  // namespace kurno::testing::simulation
