// The payload codec: payload texts to entities (strict, failing with the JSON reading error
// alone), entities and sync items with any bytes in their texts to JSON (never failing, always
// readable again), sync items to the host's actions (never failing), and the masked text forms.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_checks.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/adapter/sync_item_actions.h"
#include "sync/data/adapter/sync_items.h"
#include "sync/data/json/json_read_exception.h"

namespace {

using namespace com::kurno::sync;
using data::synchronization::SyncItem;
using kurno::fuzz::FuzzInput;
using kurno::fuzz::kInputMarker;
using kurno::fuzz::require;
using kurno::fuzz::requireCleanErrorText;

constexpr size_t kMaxText = 256;

bool isValidUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

bool holdsMarker(std::string_view text) {
    return text.find(kInputMarker) != std::string_view::npos;
}

// A payload reads into an entity whose own payload reads back to the same entity.
template <class Entity>
void readPayload(Entity (*read)(std::string_view), std::string_view payload) {
    std::optional<Entity> entity;
    try {
        entity = read(payload);
    } catch (const util::JsonReadException& error) {
        requireCleanErrorText(error.what());
        return;
    }
    const std::string written = data::adapter::toJsonString(*entity);
    require(read(written) == *entity, "an entity's payload reads back to the same entity", written);
}

// A sync item with any bytes: its JSON form is always a tree, and it carries the item's texts
// unchanged wherever they are well-formed UTF-8.
void writeItem(FuzzInput& input) {
    SyncItem item(input.text(kMaxText), input.text(kMaxText), input.text(kMaxText), input.flag());
    const util::JsonTree tree = data::adapter::toJsonElement(item);
    require(tree.is_object() && tree.size() == 4, "a sync item's tree has its four members");
    for (const auto& [key, value] : {std::pair{"uuid", &item.uuid()}, std::pair{"entity", &item.entity()},
                                     std::pair{"payload", &item.payload()}}) {
        require(tree.at(key).is_string(), "a sync item's texts stay texts", key);
        if (isValidUtf8(*value)) {
            require(tree.at(key).get<std::string>() == *value, "well-formed texts pass unchanged", key);
        }
    }
    require(tree.at("is_deleted").get<bool>() == item.isDeleted(), "the deleted flag passes unchanged");

    const auto action = data::adapter::toBookmarkSyncAction(item);
    require(action.uuid() == item.uuid(), "an action keeps its item's uuid");
    (void)data::adapter::toSettingSyncAction(item);
    (void)data::adapter::toAllowedPopupWebsiteSyncAction(item);
    (void)data::adapter::toAllowedHttpWebsiteSyncAction(item);
    (void)data::adapter::toPassword(item);

    if (holdsMarker(item.payload()) && !holdsMarker(item.uuid()) && !holdsMarker(item.entity())) {
        require(!holdsMarker(item.toString()), "a sync item's text form masks its payload");
    }
}

// A password with any bytes: its payload always reads back, and its text form masks the secret.
void writePassword(FuzzInput& input) {
    const data::entity::Password password(input.text(kMaxText), input.text(kMaxText), input.text(kMaxText),
                                          input.text(kMaxText), input.number());
    const std::string payload = data::adapter::toJsonString(password);
    const data::entity::Password again = data::adapter::toPassword(payload);
    if (isValidUtf8(password.uuid()) && isValidUtf8(password.host()) && isValidUtf8(password.login()) &&
        isValidUtf8(password.password())) {
        require(again == password, "a well-formed password's payload reads back to it", payload);
    }
    if (holdsMarker(password.password()) && !holdsMarker(password.uuid()) && !holdsMarker(password.host()) &&
        !holdsMarker(password.login())) {
        require(!holdsMarker(password.toString()), "a password's text form masks the secret");
    }
}

}  // namespace

// The first byte picks what is read: 'a' to 'g' a payload of each entity, 'h' a sync item and
// 'i' a password from raw texts (NUL-separated).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    if (input.empty()) return 0;
    switch (static_cast<uint8_t>(input.byte() - 'a') % 9) {
        case 0:
            readPayload(&data::adapter::toBookmark, input.rest());
            break;
        case 1:
            readPayload<data::entity::Password>(&data::adapter::toPassword, input.rest());
            break;
        case 2:
            readPayload(&data::adapter::toSetting, input.rest());
            break;
        case 3:
            readPayload(&data::adapter::toAllowedHttpWebsite, input.rest());
            break;
        case 4:
            readPayload(&data::adapter::toAllowedPopupWebsite, input.rest());
            break;
        case 5:
            readPayload(&data::adapter::toTab, input.rest());
            break;
        case 6:
            readPayload(&data::adapter::toHistory, input.rest());
            break;
        case 7:
            writeItem(input);
            break;
        default:
            writePassword(input);
            break;
    }
    return 0;
}
