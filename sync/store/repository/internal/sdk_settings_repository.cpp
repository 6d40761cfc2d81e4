/*
 * Stores the SDK's own settings as text values under string keys: booleans as "true" or "false",
 * numbers in decimal, lists of sync items as JSON, and keys as given. Readers fall back to a
 * default when a value is missing or unreadable rather than throwing. The pushed bookmark versions
 * are split across several rows, one per part, whose keys carry a place after a dot; parts are
 * read back in place order, and a new part takes the place past the highest one stored.
 */
#include "sync/store/repository/internal/sdk_settings_repository.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "sync/data/json/json.h"

namespace com::kurno::sync::data::repository::internal {

namespace {

constexpr const char* kIsInitialSetupCompleted = "isInitialSetupCompleted";
constexpr const char* kShouldUploadClientTabs = "shouldUploadClientTabs";
constexpr const char* kShouldUploadClientHistory = "shouldUploadClientHistory";
constexpr const char* kLatestBookmarksSyncTimeMs = "latestBookmarksSyncTimeMs";
constexpr const char* kLatestBookmarksAppliedTimeMs = "latestBookmarksAppliedTimeMs";
constexpr const char* kBookmarkVersionsPushed = "bookmarkVersionsPushed";
constexpr const char* kLatestPasswordsSyncTimeMs = "latestPasswordsSyncTimeMs";
constexpr const char* kLatestPasswordsAppliedTimeMs = "latestPasswordsAppliedTimeMs";
// Each of these prefixes is followed by an entity name, giving one row per entity.
constexpr const char* kUnconfirmedPushPrefix = "unconfirmedPush.";
constexpr const char* kHostStateQueuedByResetPrefix = "hostStateQueuedByReset.";
constexpr const char* kPulledVersionsAppliedPrefix = "pulledVersionsApplied.";
constexpr const char* kPrivateKey = "privateKey";
constexpr const char* kPublicKey = "publicKey";

// Lowers ASCII letters byte by byte; the cast to unsigned char keeps bytes above 127 from reaching
// tolower as negative values.
std::string lowerCase(std::string text) {
    for (char& each : text)
        each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
    return text;
}

// Parses a whole decimal int64 with an optional leading plus, which from_chars alone refuses:
// "+42" gives 42, while "42x", " 42", a lone "+" and an out-of-range number give none.
std::optional<int64_t> parseLong(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // end must reach the end of the text, so trailing characters fail the parse instead of being
    // ignored.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The first part keeps the name of the one row that stores held before there were parts.
std::string bookmarkVersionsPushedKey(size_t index) {
    // Place 0 gives "bookmarkVersionsPushed", place 3 gives "bookmarkVersionsPushed.3".
    return index == 0 ? kBookmarkVersionsPushed
                      : kBookmarkVersionsPushed + std::string(".") + std::to_string(index);
}

// The place of the part stored under a key of the record, none for a key no part is stored under:
// only a place written as bookmarkVersionsPushedKey writes it counts (".7", not ".07" nor ".x"),
// and never the last place there is, which no part could follow.
std::optional<size_t> bookmarkVersionsPushedIndex(std::string_view key) {
    if (key == kBookmarkVersionsPushed) return 0;
    const std::string prefix = kBookmarkVersionsPushed + std::string(".");
    if (!key.starts_with(prefix)) return std::nullopt;
    const std::string_view place = key.substr(prefix.size());
    // A leading zero is refused, so each place has exactly one key: "07" is not read as 7, and
    // ".0" cannot clash with the bare key that holds place 0.
    if (place.empty() || place.front() == '0') return std::nullopt;
    size_t index = 0;
    const auto [end, error] = std::from_chars(place.data(), place.data() + place.size(), index, 10);
    if (error != std::errc() || end != place.data() + place.size()) return std::nullopt;
    // Refusing the maximum keeps the next place, index + 1 in addBookmarkVersionsPushedPart, from
    // wrapping round to 0.
    if (index == std::numeric_limits<size_t>::max()) return std::nullopt;
    return index;
}

std::string booleanText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// A missing row and a row holding NULL both give none.
SdkSettingsRepository::OptionalText SdkSettingsRepository::getSettingValue(const std::string& key) const {
    const auto row = queries_.getSettingByKey(key).executeAsOneOrNull();
    return row ? row->settingValue() : std::nullopt;
}

// Case is ignored, so "TRUE" and "False" are read; anything else, such as "1" or "yes", gives
// fallback.
bool SdkSettingsRepository::readBoolean(const std::string& key, bool fallback) const {
    const auto value = getSettingValue(key);
    if (!value) return fallback;
    const auto text = lowerCase(*value);
    if (text == "true") return true;
    if (text == "false") return false;
    return fallback;
}

// A value that does not parse, such as "12.5" or an empty text, gives fallback, as does a missing
// row.
int64_t SdkSettingsRepository::readLong(const std::string& key, int64_t fallback) const {
    const auto value = getSettingValue(key);
    if (!value) return fallback;
    return parseLong(*value).value_or(fallback);
}

void SdkSettingsRepository::write(const std::string& key, const OptionalText& value) const {
    queries_.setSetting(key, value);
}

// None both for a missing value and for one that is not a JSON list of items, so callers cannot
// tell the two apart.
std::optional<std::vector<data::synchronization::SyncItem>> SdkSettingsRepository::readItems(
    const std::string& key) const {
    const auto text = getSettingValue(key);
    if (!text) return std::nullopt;
    return decodeItems(*text);
}

std::optional<std::vector<data::synchronization::SyncItem>> SdkSettingsRepository::decodeItems(
    const std::string& text) {
    // Only JSON read errors are caught; any other exception from decoding reaches the caller.
    try {
        return util::json().decodeFromString<std::vector<data::synchronization::SyncItem>>(text);
    } catch (const util::JsonReadException&) {
        return std::nullopt;
    }
}

// Until a value is written, setup counts as not done and both uploads as on.
bool SdkSettingsRepository::isInitialSetupCompleted() const {
    return readBoolean(kIsInitialSetupCompleted, false);
}
void SdkSettingsRepository::setIsInitialSetupCompleted(bool value) const {
    write(kIsInitialSetupCompleted, booleanText(value));
}
bool SdkSettingsRepository::shouldUploadClientTabs() const {
    return readBoolean(kShouldUploadClientTabs, true);
}
void SdkSettingsRepository::setShouldUploadClientTabs(bool value) const {
    write(kShouldUploadClientTabs, booleanText(value));
}
bool SdkSettingsRepository::shouldUploadClientHistory() const {
    return readBoolean(kShouldUploadClientHistory, true);
}
void SdkSettingsRepository::setShouldUploadClientHistory(bool value) const {
    write(kShouldUploadClientHistory, booleanText(value));
}
// Times read as 0 when never written or unreadable.
int64_t SdkSettingsRepository::latestBookmarksSyncTimeMs() const {
    return readLong(kLatestBookmarksSyncTimeMs, 0);
}
void SdkSettingsRepository::setLatestBookmarksSyncTimeMs(int64_t value) const {
    write(kLatestBookmarksSyncTimeMs, std::to_string(value));
}
int64_t SdkSettingsRepository::latestBookmarksAppliedTimeMs() const {
    return readLong(kLatestBookmarksAppliedTimeMs, 0);
}
void SdkSettingsRepository::setLatestBookmarksAppliedTimeMs(int64_t value) const {
    write(kLatestBookmarksAppliedTimeMs, std::to_string(value));
}
int64_t SdkSettingsRepository::latestPasswordsSyncTimeMs() const {
    return readLong(kLatestPasswordsSyncTimeMs, 0);
}
void SdkSettingsRepository::setLatestPasswordsSyncTimeMs(int64_t value) const {
    write(kLatestPasswordsSyncTimeMs, std::to_string(value));
}
int64_t SdkSettingsRepository::latestPasswordsAppliedTimeMs() const {
    return readLong(kLatestPasswordsAppliedTimeMs, 0);
}
void SdkSettingsRepository::setLatestPasswordsAppliedTimeMs(int64_t value) const {
    write(kLatestPasswordsAppliedTimeMs, std::to_string(value));
}
// An unreadable list loses only a guard against this device's own echoes: the server's version
// wins again.
std::vector<data::synchronization::SyncItem> SdkSettingsRepository::unconfirmedPush(
    const std::string& entity) const {
    // A missing list and an unreadable one both read as empty.
    return readItems(kUnconfirmedPushPrefix + entity)
        .value_or(std::vector<data::synchronization::SyncItem>{});
}
void SdkSettingsRepository::setUnconfirmedPush(
    const std::string& entity, const std::vector<data::synchronization::SyncItem>& items) const {
    // An empty list is stored as none rather than "[]", and reads back as the same empty default.
    write(kUnconfirmedPushPrefix + entity,
          items.empty() ? std::nullopt : OptionalText(util::json().encodeToString(items)));
}
std::vector<data::synchronization::SyncItem> SdkSettingsRepository::bookmarkVersionsPushed() const {
    // Concatenates the parts in place order, moving each decoded item rather than copying it.
    std::vector<data::synchronization::SyncItem> all;
    for (auto& part : bookmarkVersionsPushedParts())
        all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    return all;
}
// Unreadable, a bookmark whose deletion waits may come back for this device's own version.
std::vector<std::vector<data::synchronization::SyncItem>> SdkSettingsRepository::bookmarkVersionsPushedParts()
    const {
    std::vector<std::pair<size_t, std::string>> texts;
    // Only keys that bookmarkVersionsPushedIndex accepts and that hold a value become parts; a
    // NULL row or a stray key matched by the query is dropped.
    for (auto& row : queries_.getSettingsByKeyOrSubkey(kBookmarkVersionsPushed).executeAsList()) {
        const auto index = bookmarkVersionsPushedIndex(row.settingKey());
        if (index && row.settingValue()) texts.emplace_back(*index, std::move(*row.settingValue()));
    }
    // Sorted by place as a number, so part 10 follows part 9 whatever order the rows came in.
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<data::synchronization::SyncItem>> parts;
    parts.reserve(texts.size());
    for (const auto& [index, text] : texts)
        parts.push_back(decodeItems(text).value_or(std::vector<data::synchronization::SyncItem>{}));
    return parts;
}
// The place is chosen in the transaction that writes the part: a part another opening stores
// meanwhile is never written over.
size_t SdkSettingsRepository::addBookmarkVersionsPushedPart(
    const std::vector<data::synchronization::SyncItem>& items) const {
    // Encoded before the transaction, so the transaction holds only the key scan and the write.
    const std::string text = util::json().encodeToString(items);
    return queries_.transactionWithResult([&] {
        // The new place is one past the highest stored: places 0, 1 and 4 give 5, and no stored
        // part gives 0. Gaps left by removed parts are not reused.
        size_t next = 0;
        for (const std::string& key :
             queries_.getKeysByKeyOrSubkey(kBookmarkVersionsPushed).executeAsList()) {
            if (const auto index = bookmarkVersionsPushedIndex(key)) next = std::max(next, *index + 1);
        }
        // The place is answered so the caller can later pass it to
        // removeBookmarkVersionsPushedPart.
        write(bookmarkVersionsPushedKey(next), text);
        return next;
    });
}
void SdkSettingsRepository::removeBookmarkVersionsPushedPart(size_t index) const {
    // Writing none drops this part from what bookmarkVersionsPushedParts reads, since rows without
    // a value are skipped; the other parts keep their places.
    write(bookmarkVersionsPushedKey(index), std::nullopt);
}
void SdkSettingsRepository::removeBookmarkVersionsPushed() const {
    // Clears every part at once, the bare key and its dotted subkeys alike.
    queries_.removeByKeyOrSubkey(kBookmarkVersionsPushed);
}
// Unreadable, the run after the reset lets the server's versions win over every queued change.
std::optional<std::vector<data::synchronization::SyncItem>> SdkSettingsRepository::hostStateQueuedByReset(
    const std::string& entity) const {
    // Unlike the other lists, none (no row, NULL or unreadable) stays apart from a stored empty
    // list, which reads back as empty.
    return readItems(kHostStateQueuedByResetPrefix + entity);
}
void SdkSettingsRepository::setHostStateQueuedByReset(
    const std::string& entity,
    const std::optional<std::vector<data::synchronization::SyncItem>>& items) const {
    // Writing none clears the value, while an empty list is encoded as "[]" and kept.
    write(kHostStateQueuedByResetPrefix + entity,
          items ? OptionalText(util::json().encodeToString(*items)) : std::nullopt);
}
// Unreadable, the pulled versions win again over what the user changed after their apply.
std::vector<data::synchronization::SyncItem> SdkSettingsRepository::pulledVersionsApplied(
    const std::string& entity) const {
    // Missing or unreadable gives an empty list, as for the unconfirmed push.
    return readItems(kPulledVersionsAppliedPrefix + entity)
        .value_or(std::vector<data::synchronization::SyncItem>{});
}
void SdkSettingsRepository::setPulledVersionsApplied(
    const std::string& entity, const std::vector<data::synchronization::SyncItem>& items) const {
    write(kPulledVersionsAppliedPrefix + entity,
          items.empty() ? std::nullopt : OptionalText(util::json().encodeToString(items)));
}
SdkSettingsRepository::OptionalText SdkSettingsRepository::privateKey() const {
    return getSettingValue(kPrivateKey);
}
// Writes this key alone; setKeys changes both in one transaction.
void SdkSettingsRepository::setPrivateKey(const OptionalText& value) const {
    write(kPrivateKey, value);
}
SdkSettingsRepository::OptionalText SdkSettingsRepository::publicKey() const {
    return getSettingValue(kPublicKey);
}
void SdkSettingsRepository::setPublicKey(const OptionalText& value) const {
    write(kPublicKey, value);
}

void SdkSettingsRepository::setKeys(const OptionalText& publicKey, const OptionalText& privateKey) const {
    // Checked before any write, so a mismatched pair changes nothing: a public key without a
    // private key throws invalid_argument.
    if (publicKey.has_value() != privateKey.has_value()) {
        throw std::invalid_argument("Both keys must be null or non-null.");
    }
    // Together or not at all: a key pair torn in half would make stored passwords unreadable.
    queries_.transaction([&] {
        write(kPublicKey, publicKey);
        write(kPrivateKey, privateKey);
    });
}

}  // namespace com::kurno::sync::data::repository::internal
