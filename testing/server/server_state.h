#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "testing/server/server_protocol.h"

namespace kurno::testing::server {

// One reply as it goes on the wire.
struct ServerReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

// The reply of a path's own record carrying an error; its HTTP status is the code.
ServerReply errorReply(std::string_view path, int code, const std::string& name);

// Everything the reference sync server knows, and how it answers each request; no HTTP here.
// Per profile: its token, its end-to-end encryption state, and per entity name an append-only log
// of items. An offset names a position in one log ("g<generation>p<position>"); dropping a log
// (when encryption is switched) starts a new generation, so every older offset becomes invalid.
// Thread-safe: the HTTP layer calls it from its worker threads.
//
// Error codes (the HTTP status is the code too):
//   400 BAD_REQUEST: ...  the body breaks the protocol (the name says which member, never its value)
//   401 UNAUTHORIZED      unknown profile or wrong token
//   403                   password pull/push without the current key (INVALID_ENCRYPTION_KEY); enable while
//                         enabled (ENCRYPTION_ALREADY_ENABLED); check with another or no key
//                         (INVALID_PUBLIC_KEY)
//   404 ENCRYPTION_DISABLED  check, disable or reset while disabled; password pull/push with a key while
//   disabled 409                   pull from an unknown offset (INVALID_OFFSET); push from any offset but the
//   head
//                         (CONFLICT); enable or disable with a "password_offset" that is not the head
// Switching encryption on, off or resetting it drops the password log (a new generation).
class ServerState {
public:
    explicit ServerState(size_t pageSize = 1000);

    void addProfile(int64_t profileId, std::string token);
    void setPageSize(size_t pageSize);

    // path is one of the six protocol paths (without the "/v1" prefix).
    ServerReply handle(std::string_view path, std::string_view body);

    // Inspection and seeding for tests and the demonstration.
    std::vector<WireItem> items(int64_t profileId, const std::string& entity) const;
    std::string headOffset(int64_t profileId, const std::string& entity) const;
    std::optional<std::string> encryptionKey(int64_t profileId) const;
    void setEncryptionKey(int64_t profileId, std::optional<std::string> pubkey);
    void appendItems(int64_t profileId, const std::vector<WireItem>& items);

    // The whole state, for a data directory that outlives the process.
    nlohmann::json toJson() const;
    void loadJson(const nlohmann::json& state);

private:
    struct Log {
        uint64_t generation = 0;
        std::vector<WireItem> items;
    };
    struct Profile {
        std::string token;
        std::optional<std::string> encryptionKey;
        std::map<std::string, Log> logs;
    };
    struct Refusal {
        int code;
        std::string name;
    };

    ServerReply pull(const PullRequest& request);
    ServerReply push(const PushRequest& request);
    ServerReply checkEncryption(const EncryptionRequest& request);
    ServerReply enableEncryption(const EncryptionRequest& request);
    ServerReply disableEncryption(const EncryptionRequest& request);
    ServerReply resetEncryption(const EncryptionRequest& request);

    Profile& authenticate(const Caller& caller);
    const Profile& profile(int64_t profileId) const;
    std::optional<Refusal> keyRefusal(const Profile& profile, const std::string& entity,
                                      const std::string& pubkey) const;
    static std::string offsetText(const Log& log, size_t position);
    static std::optional<size_t> positionOf(const Log& log, const std::string& offset);
    static void dropLog(Profile& profile, const std::string& entity);

    mutable std::mutex mutex_;
    size_t pageSize_;
    std::map<int64_t, Profile> profiles_;
};

}  // namespace kurno::testing::server
