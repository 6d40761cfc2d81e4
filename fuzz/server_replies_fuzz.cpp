// The sync server's replies as the protocol client reads them: a pull page, a push receipt or an
// encryption reply. A reply either reads or fails with the JSON reading error alone, quoting
// nothing of the reply; the items of a page that reads then become the host's actions, which
// never fails whatever the items carry.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "sync/data/adapter/sync_item_actions.h"
#include "sync/data/encryption/encryption_response.h"
#include "sync/data/json/json.h"
#include "sync/data/synchronization/pull_response.h"
#include "sync/data/synchronization/push_response.h"

namespace {

using namespace com::kurno::sync;
using data::synchronization::SyncItem;
using kurno::fuzz::require;
using kurno::fuzz::requireCleanErrorText;

template <class Reply>
std::optional<Reply> readReply(std::string_view body) {
    try {
        return util::json().decodeFromString<Reply>(body);
    } catch (const util::JsonReadException& error) {
        requireCleanErrorText(error.what());
        return std::nullopt;
    }
}

void actOn(const SyncItem& item) {
    const auto bookmark = data::adapter::toBookmarkSyncAction(item);
    require(bookmark.uuid() == item.uuid(), "an action keeps its item's uuid");
    (void)data::adapter::toSettingSyncAction(item);
    (void)data::adapter::toAllowedPopupWebsiteSyncAction(item);
    (void)data::adapter::toAllowedHttpWebsiteSyncAction(item);
    const auto password = data::adapter::toPassword(item);
    require(!password || item.entity() == "password", "only a password item gives a password");
}

void readPull(std::string_view body) {
    const auto page = readReply<data::synchronization::PullResponse>(body);
    if (!page || !page->response()) return;
    for (const SyncItem& item : *page->response())
        actOn(item);
}

void readPush(std::string_view body) {
    (void)readReply<data::synchronization::PushResponse>(body);
}

void readEncryption(std::string_view body) {
    (void)readReply<data::encryption::EncryptionResponse>(body);
}

}  // namespace

// The first byte picks the reply: 'a' a pull page, 'b' a push receipt, 'c' an encryption reply.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kurno::fuzz::FuzzInput input(data, size);
    if (input.empty()) return 0;
    switch (static_cast<uint8_t>(input.byte() - 'a') % 3) {
        case 0:
            readPull(input.rest());
            break;
        case 1:
            readPush(input.rest());
            break;
        default:
            readEncryption(input.rest());
            break;
    }
    return 0;
}
