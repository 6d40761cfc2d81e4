// The strict JSON readers of every record: one byte picks the record, the rest is its text.
// A text either reads, and then writes and reads back to the same record, or fails with the
// JSON reading error alone, whose message quotes nothing of the text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "sync/data/encryption/encryption_response.h"
#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/device_info.h"
#include "sync/data/entity/history.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/remote_device.h"
#include "sync/data/entity/setting.h"
#include "sync/data/entity/tab.h"
#include "sync/data/http/http_error.h"
#include "sync/data/http/http_response.h"
#include "sync/data/http/http_response_body.h"
#include "sync/data/json/json.h"
#include "sync/data/json/json_codec.h"
#include "sync/data/settings/news_area.h"
#include "sync/data/settings/news_category.h"
#include "sync/data/settings/news_settings.h"
#include "sync/data/synchronization/pull_response.h"
#include "sync/data/synchronization/push_response.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_error.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/data/synchronization/sync_result.h"
#include "sync/data/synchronization/sync_scope_result.h"

namespace {

using namespace com::kurno::sync;
using kurno::fuzz::require;
using kurno::fuzz::requireCleanErrorText;

template <class R>
void readRecord(std::string_view text) {
    std::optional<R> record;
    try {
        record = util::json().decodeFromString<R>(text);
    } catch (const util::JsonReadException& error) {
        requireCleanErrorText(error.what());
        return;
    }
    const std::string written = util::json().encodeToString(*record);
    const R again = util::json().decodeFromString<R>(written);
    require(again == *record, "a record read back from its own text is the same record", written);
    require(util::json().encodeToString(again) == written, "writing a record is stable", written);
    // The codec object the C interface reads through agrees with the typed reader.
    const auto viaCodec = R::codec()->read(util::json().parse(text, R::kQualifiedName));
    require(viaCodec->equals(*record), "the codec object reads what the typed reader reads", written);
    require(record->hashCode() == again.hashCode(), "equal records hash alike", written);
    (void)record->toString();
}

using Reader = void (*)(std::string_view);

// Entities, their settings, the sync records and actions, and the HTTP result records; the
// server's replies have a target of their own as well (server_replies_fuzz.cpp).
constexpr Reader kReaders[] = {
    readRecord<data::entity::AllowedHttpWebsite>,
    readRecord<data::entity::AllowedPopupWebsite>,
    readRecord<data::entity::Bookmark>,
    readRecord<data::entity::DeviceInfo>,
    readRecord<data::entity::History>,
    readRecord<data::entity::Password>,
    readRecord<data::entity::RemoteDevice>,
    readRecord<data::entity::Setting>,
    readRecord<data::entity::Tab>,
    readRecord<data::settings::NewsArea>,
    readRecord<data::settings::NewsCategory>,
    readRecord<data::settings::NewsSettings>,
    readRecord<data::synchronization::SyncItem>,
    readRecord<data::synchronization::SyncError>,
    readRecord<data::synchronization::SyncResult>,
    readRecord<data::synchronization::SyncScopeResult>,
    readRecord<data::synchronization::AllowedHttpWebsiteSyncAction>,
    readRecord<data::synchronization::AllowedPopupWebsiteSyncAction>,
    readRecord<data::synchronization::BookmarkSyncAction>,
    readRecord<data::synchronization::HistorySyncAction>,
    readRecord<data::synchronization::PasswordSyncAction>,
    readRecord<data::synchronization::SettingSyncAction>,
    readRecord<data::synchronization::TabSyncAction>,
    readRecord<util::http::HttpError>,
    readRecord<util::http::HttpResponse>,
    readRecord<util::http::HttpResponseBody>,
    readRecord<data::synchronization::PullResponse>,
    readRecord<data::synchronization::PushResponse>,
    readRecord<data::encryption::EncryptionResponse>,
};

}  // namespace

// The first byte picks the record (modulo the table's size; seeds use 'a' for the first).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kurno::fuzz::FuzzInput input(data, size);
    if (input.empty()) return 0;
    const auto pick = static_cast<uint8_t>(input.byte() - 'a');
    kReaders[pick % std::size(kReaders)](input.rest());
    return 0;
}
