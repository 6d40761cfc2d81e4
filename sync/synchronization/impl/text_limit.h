#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/history.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/tab.h"
#include "sync/data/model/text.h"

namespace com::kurno::sync::synchronization::impl {

// Titles, urls, hosts, logins and passwords longer than this are never recorded, imported or
// pushed. Lengths count UTF-16 code units, as everywhere the library measures text.
inline constexpr int32_t kMaxRecordedTextLength = 8192;

inline bool fitsTextLimit(std::string_view text) {
    // Every UTF-16 code unit takes at least one byte, so shorter byte strings need no count.
    return text.size() <= static_cast<size_t>(kMaxRecordedTextLength) ||
           util::utf16Length(text) <= kMaxRecordedTextLength;
}

inline bool fitsTextLimit(const sync::data::entity::Bookmark& bookmark) {
    return fitsTextLimit(bookmark.title()) && fitsTextLimit(bookmark.url()) &&
           (!bookmark.iconUrl() || fitsTextLimit(*bookmark.iconUrl()));
}
inline bool fitsTextLimit(const sync::data::entity::Password& password) {
    return fitsTextLimit(password.host()) && fitsTextLimit(password.login()) &&
           fitsTextLimit(password.password());
}
inline bool fitsTextLimit(const sync::data::entity::History& entry) {
    return fitsTextLimit(entry.title()) && fitsTextLimit(entry.url());
}
inline bool fitsTextLimit(const sync::data::entity::Tab& tab) {
    return fitsTextLimit(tab.title()) && fitsTextLimit(tab.url());
}
inline bool fitsTextLimit(const sync::data::entity::AllowedHttpWebsite& website) {
    return fitsTextLimit(website.host());
}
inline bool fitsTextLimit(const sync::data::entity::AllowedPopupWebsite& website) {
    return fitsTextLimit(website.host());
}

// The items whose texts fit, in their order.
template <class Item>
std::vector<Item> keepFittingTexts(std::vector<Item> items) {
    std::erase_if(items, [](const Item& item) { return !fitsTextLimit(item); });
    return items;
}

}  // namespace com::kurno::sync::synchronization::impl
