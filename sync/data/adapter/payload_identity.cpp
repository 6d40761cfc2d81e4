#include "sync/data/adapter/payload_identity.h"

#include <exception>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"

namespace com::kurno::sync::data::adapter {
namespace {

using IdReader = std::function<std::string(std::string_view)>;

const std::unordered_map<std::string, IdReader>& idReaders() {
    static const std::unordered_map<std::string, IdReader> readers = {
        {EntityTypeName::BOOKMARK, [](std::string_view text) { return toBookmark(text).uuid(); }},
        {EntityTypeName::HISTORY, [](std::string_view text) { return toHistory(text).uuid(); }},
        {EntityTypeName::PASSWORD, [](std::string_view text) { return toPassword(text).uuid(); }},
        {EntityTypeName::TAB, [](std::string_view text) { return toTab(text).uuid(); }},
        {EntityTypeName::SETTING, [](std::string_view text) { return toSetting(text).key(); }},
        {EntityTypeName::ALLOWED_POPUP_WEBSITE,
         [](std::string_view text) { return toAllowedPopupWebsite(text).host(); }},
        {EntityTypeName::ALLOWED_HTTP_WEBSITE,
         [](std::string_view text) { return toAllowedHttpWebsite(text).host(); }},
    };
    return readers;
}

}  // namespace

std::optional<std::string> idNamedByPayload(const synchronization::SyncItem& item) {
    if (item.payload().empty()) return std::nullopt;
    const auto reader = idReaders().find(item.entity());
    if (reader == idReaders().end()) return std::nullopt;
    try {
        return reader->second(item.payload());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace com::kurno::sync::data::adapter
