#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "sync/client/profile_info_provider.h"
#include "sync/data/encryption/encryption_response.h"
#include "sync/data/http/http_response.h"
#include "sync/data/model/exception.h"
#include "sync/data/synchronization/pull_response.h"
#include "sync/data/synchronization/push_response.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/platform_http_client.h"

namespace com::kurno::sync::data::api {
class ProfileApiClient;
}

namespace com::kurno::sync::platform {

// What the error code of a reply means for the request that got it. The server gives a code a
// meaning only where the request can be refused for that reason; elsewhere it is Other.
enum class ServerRefusal {
    None,                // the reply carries no error
    StaleOffset,         // 409 to a request that sent an offset: pull, push, enable, disable
    KeyRejected,         // 403 where the key is in question: pull, push, check, enable (already enabled)
    EncryptionDisabled,  // 404 where the profile's encryption matters: pull, push, check, disable, reset
    Other,               // any other code, or a code the request gives no meaning
};

// One exchange with the sync server: the transport's result, the reply read as Reply (absent when
// there was no body or it did not read as Reply; the failure's stack trace went to standard
// error), and what the reply's error code means for this request.
template <class Reply>
struct ProtocolReply {
    util::http::HttpResponse response;
    std::optional<Reply> reply;
    ServerRefusal refusal = ServerRefusal::None;

    const data::synchronization::SyncError* error() const {
        return reply && reply->error() ? &*reply->error() : nullptr;
    }
};

// The sync server's protocol, typed: every request path, request body and the meaning of the
// server's error codes live here, once. Each call reads the profile's identity and the server's
// address afresh, builds its compact JSON body and POSTs it. Failures to build or send (the
// profile provider, the endpoint) propagate to the caller, who decides what they mean.
class SyncProtocolClient {
public:
    static constexpr const char* kPullPath = "/profile_sync_get";
    static constexpr const char* kPushPath = "/profile_sync_post";
    static constexpr const char* kCheckEncryptionPath = "/profile_check_encryption";
    static constexpr const char* kEnableEncryptionPath = "/profile_enable_encryption";
    static constexpr const char* kDisableEncryptionPath = "/profile_disable_encryption";
    static constexpr const char* kResetEncryptionPath = "/profile_reset_encryption";

    explicit SyncProtocolClient(const data::api::ProfileApiClient& api);

    // One page of the entity's items after offset ("" for none); pubkey "" when there is none.
    ProtocolReply<data::synchronization::PullResponse> pull(const std::string& entity,
                                                            const std::string& offset,
                                                            const std::string& pubkey) const;
    // One window of items; offset travels as null when absent, and pubkey is left out when absent.
    ProtocolReply<data::synchronization::PushResponse> push(
        const std::string& entity, std::span<const data::synchronization::SyncItem> items,
        const std::optional<std::string>& offset, const std::optional<std::string>& pubkey) const;

    // Whether pubkey is the profile's current encryption key.
    ProtocolReply<data::encryption::EncryptionResponse> checkEncryption(const std::string& pubkey) const;
    // The check's transport result, unread (ProfileApiClient::checkEncryption answers it as it is).
    util::http::HttpResponse sendCheckEncryption(const std::string& pubkey) const;
    // passwordOffset is the stored passwords offset, "" when there is none.
    ProtocolReply<data::encryption::EncryptionResponse> enableEncryption(
        const std::string& pubkey, const std::string& passwordOffset) const;
    ProtocolReply<data::encryption::EncryptionResponse> disableEncryption(
        const std::string& passwordOffset) const;
    ProtocolReply<data::encryption::EncryptionResponse> resetEncryption() const;

private:
    util::http::HttpResponse send(const char* path, const std::string& body) const;

    std::shared_ptr<PlatformHttpClient> httpClient_;
    std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider_;
    std::shared_ptr<data::api::EndpointUrlProvider> endpointUrlProvider_;
};

}  // namespace com::kurno::sync::platform
