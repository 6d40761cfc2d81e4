#include "sync/synchronization/entity_synchronizer.h"

#include <algorithm>
#include <cstdio>

#include "sync/data/json/json.h"
#include "sync/data/synchronization/pull_response.h"
#include "sync/data/synchronization/push_response.h"

namespace com::kurno::sync::synchronization {
namespace {

using data::synchronization::PullResponse;
using data::synchronization::PushResponse;
using util::http::HttpResponse;

constexpr const char* kPullPath = "/profile_sync_get";
constexpr const char* kPushPath = "/profile_sync_post";
constexpr int64_t kSdkVersionCode = 1;

// Stack traces of caught failures go to standard error, not to the host's logger.
void printStackTrace(const std::exception& error) {
    const std::string trace = util::exceptionStackTrace(error);
    std::fwrite(trace.data(), 1, trace.size(), stderr);
}

template <class Reply>
std::optional<Reply> readReply(const HttpResponse& response, const char* what) {
    if (!response.body()) {
        const std::string reason = response.error() ? response.error()->toString() : "no body and no error";
        printStackTrace(EntitySynchronizerBase::IOException(std::string(what) + " has no body: " + reason));
        return std::nullopt;
    }
    try {
        return util::json().decodeFromString<Reply>(response.body()->responseString());
    } catch (const std::exception& error) {
        printStackTrace(error);
        return std::nullopt;
    }
}

bool hasKey(const std::optional<std::string>& key) {
    return key && !key->empty();
}

}  // namespace

EntitySynchronizerBase::RunException::RunException(const std::string& message, const std::string& simpleName)
    : KurnoException(message, "com.kurno.sync.synchronization.EntitySynchronizer." + simpleName) {}

EntitySynchronizerBase::PushConflictException::PushConflictException()
    : RunException("Data conflict. Pull changes first.", "PushConflictException") {}

EntitySynchronizerBase::InvalidOffsetException::InvalidOffsetException()
    : RunException("Invalid offset. Clear all data and restart the process.", "InvalidOffsetException") {}

EntitySynchronizerBase::InvalidEncryptionKeyException::InvalidEncryptionKeyException()
    : RunException("Valid encryption key has not been sent with a sync request.",
                   "InvalidEncryptionKeyException") {}

EntitySynchronizerBase::EncryptionKeyDeletedException::EncryptionKeyDeletedException()
    : RunException("Encryption has been deleted remotely.", "EncryptionKeyDeletedException") {}

EntitySynchronizerBase::IOException::IOException(const std::string& message)
    : RunException(message, "IOException") {}

EntitySynchronizerBase::EntitySynchronizerBase(std::shared_ptr<data::api::ProfileApiClient> profileApiClient,
                                               std::string entity,
                                               std::shared_ptr<encryption::SyncItemEncrypter> itemEncrypter)
    : profileApiClient_(std::move(profileApiClient)),
      entity_(std::move(entity)),
      itemEncrypter_(std::move(itemEncrypter)) {}

std::optional<EntitySynchronizerBase::PulledState> EntitySynchronizerBase::pullAll() {
    std::optional<std::string> offset = currentOffset();
    std::vector<SyncItem> items;
    const std::string pubkey = getEntityPublicKey().value_or("");
    const auto pullFailed = [this] { client::logWarning("Pull failed for " + toString() + "."); };
    while (true) {
        const std::string sentOffset = offset.value_or("");
        const HttpResponse response =
            profileApiClient_->httpClient()->post(url(kPullPath), pullBody(sentOffset, pubkey));
        std::optional<PullResponse> page = readReply<PullResponse>(response, "Pull response");
        if (!page) {
            pullFailed();
            return std::nullopt;
        }
        if (const auto& error = page->error()) {
            if (error->code() == 409) throw InvalidOffsetException();
            if (error->code() == 403) throw InvalidEncryptionKeyException();
            if (error->code() == 404) throw EncryptionKeyDeletedException();
            client::logWarning("Response has error = [" + error->toString() + "].");
            pullFailed();
            return std::nullopt;
        }
        if (const auto& pageItems = page->response())
            items.insert(items.end(), pageItems->begin(), pageItems->end());
        const bool advanced = page->offset().value_or("") != sentOffset;
        offset = page->offset();
        if (!page->hasMoreItems()) break;
        // A server that asks for more from the offset it was just given would be asked forever.
        if (!advanced) {
            client::logWarning("Pull did not advance the offset for " + toString() + ".");
            pullFailed();
            return std::nullopt;
        }
    }
    return PulledState{decrypted(std::move(items)), std::move(offset)};
}

std::vector<EntitySynchronizerBase::SyncItem> EntitySynchronizerBase::decrypted(std::vector<SyncItem> items) {
    const auto publicKey = getEntityPublicKey();
    const auto privateKey = getEntityPrivateKey();
    if (!hasKey(publicKey) || !hasKey(privateKey) || !itemEncrypter_) return items;
    for (SyncItem& item : items)
        item = itemEncrypter_->decrypt(item, privateKey, publicKey);
    return items;
}

std::optional<std::optional<std::string>> EntitySynchronizerBase::pushAll(
    const std::vector<SyncItem>& items, std::optional<std::string> pulledOffset) {
    std::optional<std::string> offset = std::move(pulledOffset);
    try {
        const std::span<const SyncItem> all(items);
        for (size_t start = 0; start < all.size(); start += kPushWindowSize) {
            offset = pushWindow(all.subspan(start, std::min(kPushWindowSize, all.size() - start)), offset);
        }
    } catch (const PushConflictException&) {
        client::logInfo("Synchronization conflict occurred for " + toString() + ".");
        return std::nullopt;
    } catch (const IOException& error) {
        client::logWarning("Push failed for " + toString() + ": [" + error.toString() + "].");
        printStackTrace(error);
        return std::nullopt;
    }
    return offset;
}

std::optional<std::string> EntitySynchronizerBase::pushWindow(std::span<const SyncItem> window,
                                                              const std::optional<std::string>& offset) {
    const auto bodyPubkey = getEntityPublicKey();
    const auto publicKey = getEntityPublicKey();
    const auto privateKey = getEntityPrivateKey();
    std::optional<HttpResponse> response;
    try {
        std::string body;
        if (hasKey(publicKey) && hasKey(privateKey) && itemEncrypter_) {
            std::vector<SyncItem> enciphered;
            enciphered.reserve(window.size());
            for (const SyncItem& item : window)
                enciphered.push_back(itemEncrypter_->encrypt(item, privateKey, publicKey));
            body = pushBody(enciphered, offset, bodyPubkey);
        } else {
            body = pushBody(window, offset, bodyPubkey);
        }
        response = profileApiClient_->httpClient()->post(url(kPushPath), body);
    } catch (const std::exception& error) {
        printStackTrace(error);
        client::logWarning("Push error: [" + util::exceptionText(error) + "].");
    }
    if (!response) throw IOException("Cannot parse push response. See logs for details.");
    const std::optional<PushResponse> reply = readReply<PushResponse>(*response, "Push response");
    if (response->error()) throw IOException("Push response error: [" + response->error()->toString() + "]");
    if (reply && reply->error()) {
        const int32_t code = reply->error()->code();
        if (code == 409) throw PushConflictException();
        if (code == 403) throw InvalidEncryptionKeyException();
        if (code == 404) throw EncryptionKeyDeletedException();
        throw IOException("Push response has error: [" + reply->error()->toString() + "]");
    }
    if (!reply) throw IOException("Cannot parse push response. See logs for details.");
    client::logInfo("New offset for " + entity_ + " is [" + reply->offset().value_or("null") + "].");
    return reply->offset();
}

void EntitySynchronizerBase::writeCommonMembers(util::JsonWriter& writer) const {
    const auto& profile = profileApiClient_->profileInfoProvider();
    writer.key("os").value(profileApiClient_->httpClient()->platformName());
    writer.key("sdk_version_code").value(kSdkVersionCode);
    writer.key("profile_id").value(profile->getProfileId());
    writer.key("token").value(profile->getProfileToken());
    writer.key("device_id").value(profile->getDeviceId());
    writer.key("entity").value(entity_);
}

std::string EntitySynchronizerBase::pullBody(const std::string& offset, const std::string& pubkey) const {
    std::string body;
    util::JsonWriter writer(body);
    writer.beginObject();
    writeCommonMembers(writer);
    writer.key("offset").value(offset);
    writer.key("pubkey").value(pubkey);
    writer.endObject();
    return body;
}

std::string EntitySynchronizerBase::pushBody(std::span<const SyncItem> window,
                                             const std::optional<std::string>& offset,
                                             const std::optional<std::string>& pubkey) const {
    std::string body;
    util::JsonWriter writer(body);
    writer.beginObject();
    writeCommonMembers(writer);
    writer.key("offset");
    if (offset) {
        writer.value(*offset);
    } else {
        writer.null();
    }
    if (pubkey) writer.key("pubkey").value(*pubkey);
    writer.key("request").beginArray();
    for (const SyncItem& item : window)
        item.writeJson(writer);
    writer.endArray();
    writer.endObject();
    return body;
}

std::string EntitySynchronizerBase::url(const char* path) const {
    return profileApiClient_->endpointUrlProvider()->getEndpointUrl() + path;
}

}  // namespace com::kurno::sync::synchronization
