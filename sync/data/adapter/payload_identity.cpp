/*
 * Reads the JSON payload of a sync item into its entity for seven entity names, and finds the id
 * that the reading names. A single static table maps each entity name to a PayloadKind whose three
 * closures share one reader and one id getter. withPayloadRead stores the reading on the item so
 * later steps can skip parsing. idNamedByPayload first asks for such a stored reading before
 * parsing the text itself. Both go through kindReading, which turns away empty payloads and
 * unknown names, and through readingOf, which turns a reader exception into none.
 */
#include "sync/data/adapter/payload_identity.h"

#include <any>
#include <exception>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"

namespace com::kurno::sync::data::adapter {
namespace {

using synchronization::SyncItem;

// How the payload of one entity name reads, and which id a reading names.
struct PayloadKind {
    // Fails when the payload does not read.
    std::function<std::any(std::string_view)> read;
    // Takes only a std::any made by this kind's read; the any_cast throws std::bad_any_cast for
    // any other content.
    std::function<std::string(const std::any&)> idOf;
    // The id named by the reading the item keeps, when it keeps one of this kind's entity.
    std::function<std::optional<std::string>(const SyncItem&)> idOfKeptReading;
};

// Entity is deduced from the reader's return type, so the cast in idOf and the lookup in
// idOfKeptReading always name the type that read stores.
template <class Entity, class IdOf>
PayloadKind kindOf(Entity (*read)(std::string_view), IdOf idOf) {
    return {
        [read](std::string_view text) { return std::any(read(text)); },
        [idOf](const std::any& reading) { return std::string(idOf(std::any_cast<const Entity&>(reading))); },
        [idOf](const SyncItem& item) -> std::optional<std::string> {
            const Entity* kept = item.payloadReadAs<Entity>();
            return kept ? std::optional<std::string>(idOf(*kept)) : std::nullopt;
        }};
}

// Built once, on first call; the key is the entity name an item carries.
const std::unordered_map<std::string, PayloadKind>& payloadKinds() {
    static const std::unordered_map<std::string, PayloadKind> kinds = {
        {EntityTypeName::BOOKMARK, kindOf(&toBookmark, [](const entity::Bookmark& it) { return it.uuid(); })},
        {EntityTypeName::HISTORY, kindOf(&toHistory, [](const entity::History& it) { return it.uuid(); })},
        {EntityTypeName::PASSWORD, kindOf(&toPassword, [](const entity::Password& it) { return it.uuid(); })},
        {EntityTypeName::TAB, kindOf(&toTab, [](const entity::Tab& it) { return it.uuid(); })},
        {EntityTypeName::SETTING, kindOf(&toSetting, [](const entity::Setting& it) { return it.key(); })},
        {EntityTypeName::ALLOWED_POPUP_WEBSITE,
         kindOf(&toAllowedPopupWebsite, [](const entity::AllowedPopupWebsite& it) { return it.host(); })},
        {EntityTypeName::ALLOWED_HTTP_WEBSITE,
         kindOf(&toAllowedHttpWebsite, [](const entity::AllowedHttpWebsite& it) { return it.host(); })},
    };
    return kinds;
}

// The kind that reads the item's payload; none for an empty payload or another entity name.
const PayloadKind* kindReading(const SyncItem& item) {
    // Checked before the lookup, so a deletion without a payload never reaches a reader.
    if (item.payload().empty()) return nullptr;
    const auto kind = payloadKinds().find(item.entity());
    return kind == payloadKinds().end() ? nullptr : &kind->second;
}

std::optional<std::any> readingOf(const SyncItem& item, const PayloadKind& kind) {
    try {
        return kind.read(item.payload());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

SyncItem withPayloadRead(SyncItem item) {
    const PayloadKind* kind = kindReading(item);
    if (!kind) return item;
    auto reading = readingOf(item, *kind);
    if (!reading) return item;
    return std::move(item).withPayloadReading(std::move(*reading));
}

std::optional<std::string> idNamedByPayload(const SyncItem& item) {
    const PayloadKind* kind = kindReading(item);
    if (!kind) return std::nullopt;
    // A kept reading of another entity type gives none here, and the payload is read instead.
    if (auto id = kind->idOfKeptReading(item)) return id;
    const auto reading = readingOf(item, *kind);
    if (!reading) return std::nullopt;
    return kind->idOf(*reading);
}

}  // namespace com::kurno::sync::data::adapter
