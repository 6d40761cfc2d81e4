/*
 * Implements the payload codec by handing each entity to the shared JSON instance, in either
 * direction. Bookmark reading is the one exception: it first tries the compact reader and falls
 * back to the general decode only when that answers none.
 */
#include "sync/data/adapter/entity_payloads.h"

#include "sync/data/adapter/compact_bookmark_reader.h"
#include "sync/data/json/json.h"

namespace com::kurno::sync::data::adapter {

namespace {
// One encoder and one decoder for every record type; the overloads below differ only in the type
// they pass.
template <class Record>
std::string encode(const Record& record) {
    return util::json().encodeToString(record);
}
template <class Record>
Record decode(std::string_view payload) {
    return util::json().decodeFromString<Record>(payload);
}
}  // namespace

std::string toJsonString(const entity::Bookmark& bookmark) {
    return encode(bookmark);
}
std::string toJsonString(const entity::Password& password) {
    return encode(password);
}
std::string toJsonString(const entity::Setting& setting) {
    return encode(setting);
}
std::string toJsonString(const entity::AllowedHttpWebsite& website) {
    return encode(website);
}
std::string toJsonString(const entity::AllowedPopupWebsite& website) {
    return encode(website);
}
std::string toJsonString(const entity::Tab& tab) {
    return encode(tab);
}
std::string toJsonString(const entity::History& history) {
    return encode(history);
}
std::string toJsonString(const settings::NewsSettings& newsSettings) {
    return encode(newsSettings);
}

// Most payloads are the writer's own: those are read without a JSON tree.
entity::Bookmark toBookmark(std::string_view payload) {
    // The compact reader reads its texts to the same bookmark the general reader would, so the
    // fallback only changes which texts are decoded through a tree. Errors for bad input always
    // come from the general decode.
    if (auto compact = readCompactBookmark(payload)) return std::move(*compact);
    return decode<entity::Bookmark>(payload);
}
entity::Password toPassword(std::string_view payload) {
    return decode<entity::Password>(payload);
}
entity::Setting toSetting(std::string_view payload) {
    return decode<entity::Setting>(payload);
}
entity::AllowedHttpWebsite toAllowedHttpWebsite(std::string_view payload) {
    return decode<entity::AllowedHttpWebsite>(payload);
}
entity::AllowedPopupWebsite toAllowedPopupWebsite(std::string_view payload) {
    return decode<entity::AllowedPopupWebsite>(payload);
}
entity::Tab toTab(std::string_view payload) {
    return decode<entity::Tab>(payload);
}
entity::History toHistory(std::string_view payload) {
    return decode<entity::History>(payload);
}

}  // namespace com::kurno::sync::data::adapter
