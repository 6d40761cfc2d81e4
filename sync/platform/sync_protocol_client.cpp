/*
 * Builds each sync-protocol request as compact JSON, POSTs it through the shared HTTP client to
 * the endpoint URL plus the request's path, and reads the reply into a typed ProtocolReply. Every
 * body opens with writeProfile, so the platform and the profile's identity come first, and only
 * pull and push add the SDK version. read turns a missing body or an undecodable reply into an
 * absent reply, with its stack trace on standard error; otherwise it maps the reply's error code
 * through that request's RefusalMeanings. SyncProtocolClient copies its three shared pointers from
 * a ProfileApiClient, so both use the same client, profile and endpoint.
 */
#include "sync/platform/sync_protocol_client.h"

#include <cstdio>

#include "sync/data/json/json.h"
#include "sync/data/json/json_writer.h"
#include "sync/platform/profile_api_client.h"

namespace com::kurno::sync::platform {
namespace {

using data::encryption::EncryptionResponse;
using data::synchronization::PullResponse;
using data::synchronization::PushResponse;
using data::synchronization::SyncItem;
using util::http::HttpResponse;

// Sent as sdk_version_code only by pull and push.
constexpr int64_t kSdkVersionCode = 1;

// Which of the server's codes a request gives a meaning; every other code is ServerRefusal::Other.
struct RefusalMeanings {
    bool staleOffset;         // 409
    bool keyRejected;         // 403
    bool encryptionDisabled;  // 404
};

// Each row enables only the codes that request can be refused for, e.g. a 409 to a check or a
// reset maps to Other.
constexpr RefusalMeanings kSyncMeanings{true, true, true};
constexpr RefusalMeanings kCheckMeanings{false, true, true};
constexpr RefusalMeanings kEnableMeanings{true, true, false};
constexpr RefusalMeanings kDisableMeanings{true, false, true};
constexpr RefusalMeanings kResetMeanings{false, false, true};

// With no error the result is None. Otherwise, for example, a 404 to enable maps to Other because
// kEnableMeanings leaves encryptionDisabled false.
ServerRefusal refusalOf(const data::synchronization::SyncError* error, RefusalMeanings meanings) {
    if (!error) return ServerRefusal::None;
    switch (error->code()) {
        case 409:
            return meanings.staleOffset ? ServerRefusal::StaleOffset : ServerRefusal::Other;
        case 403:
            return meanings.keyRejected ? ServerRefusal::KeyRejected : ServerRefusal::Other;
        case 404:
            return meanings.encryptionDisabled ? ServerRefusal::EncryptionDisabled : ServerRefusal::Other;
        default:
            return ServerRefusal::Other;
    }
}

// Room for a push's body, so that a window of ten thousand items is written into one allocation
// rather than grown by doubling (which holds up to twice the body at the peak). Each item's keys
// and punctuation take under 64 bytes, and the escapes of a payload's JSON text (mostly its quotes)
// rarely add more than an eighth; a larger body still grows as it would have.
size_t estimatedPushBodySize(std::span<const SyncItem> items) {
    // For example, 10000 items with a 36-byte uuid, an 8-byte entity and an 800-byte payload give
    // 1024 + 10000 × (64 + 36 + 8 + 800 + 100) = 10081024 bytes.
    constexpr size_t kEnvelope = 1024;  // profile, entity, offset, key
    constexpr size_t kPerItem = 64;
    size_t size = kEnvelope;
    for (const SyncItem& item : items)
        size += kPerItem + item.uuid().size() + item.entity().size() + item.payload().size() +
                item.payload().size() / 8;
    return size;
}

// Only constructed to give printStackTrace a trace when a reply has no body; it is never thrown
// here.
class UnreadableReplyException : public util::KurnoException {
public:
    explicit UnreadableReplyException(const std::string& message)
        : KurnoException(message, "com.kurno.sync.platform.SyncProtocolClient.IOException") {}
};

// Stack traces of replies that cannot be read go to standard error, not to the host's logger.
void printStackTrace(const std::exception& error) {
    const std::string trace = util::exceptionStackTrace(error);
    std::fwrite(trace.data(), 1, trace.size(), stderr);
}

template <class Reply>
ProtocolReply<Reply> read(HttpResponse response, const char* what, RefusalMeanings meanings) {
    // The transport result is moved in first, so the caller keeps it even when the reply stays
    // absent and refusal stays None.
    ProtocolReply<Reply> result{std::move(response), std::nullopt};
    if (!result.response.body()) {
        const auto& error = result.response.error();
        const std::string reason = error ? error->toString() : "no body and no error";
        printStackTrace(UnreadableReplyException(std::string(what) + " has no body: " + reason));
        return result;
    }
    try {
        // Any std::exception from decoding is caught, so a malformed reply never reaches the
        // caller as an exception.
        result.reply = util::json().decodeFromString<Reply>(result.response.body()->responseString());
    } catch (const std::exception& error) {
        printStackTrace(error);
        return result;
    }
    // Computed only after a successful decode; both early returns leave it None.
    result.refusal = refusalOf(result.error(), meanings);
    return result;
}

// The members that open every request: the platform and the profile's identity, the profile
// values read once each, in this order.
void writeProfile(util::JsonWriter& writer, const PlatformHttpClient& http,
                  client::ProfileInfoProvider& profile, bool withSdkVersion) {
    writer.key("os").value(http.platformName());
    if (withSdkVersion) writer.key("sdk_version_code").value(kSdkVersionCode);
    writer.key("profile_id").value(profile.getProfileId());
    writer.key("token").value(profile.getProfileToken());
    writer.key("device_id").value(profile.getDeviceId());
}

}  // namespace

SyncProtocolClient::SyncProtocolClient(const data::api::ProfileApiClient& api)
    : httpClient_(api.httpClient()),
      profileInfoProvider_(api.profileInfoProvider()),
      endpointUrlProvider_(api.endpointUrlProvider()) {}

// The path is appended with no slash inserted, and the endpoint URL is read afresh on every call.
HttpResponse SyncProtocolClient::send(const char* path, const std::string& body) const {
    return httpClient_->post(endpointUrlProvider_->getEndpointUrl() + path, body);
}

ProtocolReply<PullResponse> SyncProtocolClient::pull(const std::string& entity, const std::string& offset,
                                                     const std::string& pubkey) const {
    std::string body;
    util::JsonWriter writer(body);
    writer.beginObject();
    writeProfile(writer, *httpClient_, *profileInfoProvider_, true);
    writer.key("entity").value(entity);
    writer.key("offset").value(offset);
    writer.key("pubkey").value(pubkey);
    writer.endObject();
    return read<PullResponse>(send(kPullPath, body), "Pull response", kSyncMeanings);
}

ProtocolReply<PushResponse> SyncProtocolClient::push(const std::string& entity,
                                                     std::span<const SyncItem> items,
                                                     const std::optional<std::string>& offset,
                                                     const std::optional<std::string>& pubkey) const {
    std::string body;
    // Sized by estimatedPushBodySize so a large window is usually written without regrowing the
    // string.
    body.reserve(estimatedPushBodySize(items));
    util::JsonWriter writer(body);
    writer.beginObject();
    writeProfile(writer, *httpClient_, *profileInfoProvider_, true);
    writer.key("entity").value(entity);
    // The key is written before the branch, so an absent offset becomes an explicit JSON null.
    writer.key("offset");
    if (offset) {
        writer.value(*offset);
    } else {
        writer.null();
    }
    // Unlike offset, an absent pubkey leaves the key out entirely.
    if (pubkey) writer.key("pubkey").value(*pubkey);
    writer.key("request").beginArray();
    for (const SyncItem& item : items)
        item.writeJson(writer);
    writer.endArray();
    writer.endObject();
    return read<PushResponse>(send(kPushPath, body), "Push response", kSyncMeanings);
}

HttpResponse SyncProtocolClient::sendCheckEncryption(const std::string& pubkey) const {
    std::string body;
    util::JsonWriter writer(body);
    writer.beginObject();
    writeProfile(writer, *httpClient_, *profileInfoProvider_, false);
    writer.key("pubkey").value(pubkey);
    writer.endObject();
    // Not passed through read, so nothing is decoded, printed or mapped to a refusal.
    return send(kCheckEncryptionPath, body);
}

ProtocolReply<EncryptionResponse> SyncProtocolClient::checkEncryption(const std::string& pubkey) const {
    // Reuses sendCheckEncryption, so the check's body is built in one place for both callers.
    return read<EncryptionResponse>(sendCheckEncryption(pubkey), "Check encryption response", kCheckMeanings);
}

ProtocolReply<EncryptionResponse> SyncProtocolClient::enableEncryption(
    const std::string& pubkey, const std::string& passwordOffset) const {
    std::string body;
    util::JsonWriter writer(body);
    writer.beginObject();
    writeProfile(writer, *httpClient_, *profileInfoProvider_, false);
    writer.key("pubkey").value(pubkey);
    writer.key("password_offset").value(passwordOffset);
    writer.endObject();
    return read<EncryptionResponse>(send(kEnableEncryptionPath, body), "Enable encryption response",
                                    kEnableMeanings);
}

ProtocolReply<EncryptionResponse> SyncProtocolClient::disableEncryption(
    const std::string& passwordOffset) const {
    std::string body;
    util::JsonWriter writer(body);
    writer.beginObject();
    writeProfile(writer, *httpClient_, *profileInfoProvider_, false);
    writer.key("password_offset").value(passwordOffset);
    writer.endObject();
    return read<EncryptionResponse>(send(kDisableEncryptionPath, body), "Disable encryption response",
                                    kDisableMeanings);
}

// The body carries only the profile members written by writeProfile.
ProtocolReply<EncryptionResponse> SyncProtocolClient::resetEncryption() const {
    std::string body;
    util::JsonWriter writer(body);
    writer.beginObject();
    writeProfile(writer, *httpClient_, *profileInfoProvider_, false);
    writer.endObject();
    return read<EncryptionResponse>(send(kResetEncryptionPath, body), "Reset encryption response",
                                    kResetMeanings);
}

}  // namespace com::kurno::sync::platform
