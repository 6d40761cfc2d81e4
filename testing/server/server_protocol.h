#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kurno::testing::server {

// The paths the sync server answers, below its "/v1" prefix.
inline constexpr std::string_view kPullPath = "/profile_sync_get";
inline constexpr std::string_view kPushPath = "/profile_sync_post";
inline constexpr std::string_view kCheckEncryptionPath = "/profile_check_encryption";
inline constexpr std::string_view kEnableEncryptionPath = "/profile_enable_encryption";
inline constexpr std::string_view kDisableEncryptionPath = "/profile_disable_encryption";
inline constexpr std::string_view kResetEncryptionPath = "/profile_reset_encryption";

// The largest push window the server takes in one request.
inline constexpr size_t kMaxPushWindow = 10000;

// A request that breaks the protocol. The message names members, never their values: bodies
// carry tokens and payloads.
class ProtocolViolation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Who sends a request: every request carries these.
struct Caller {
    int64_t profileId = 0;
    std::string token;
    std::string deviceId;
};

struct WireItem {
    std::string uuid;
    std::string entity;
    std::string payload;
    bool isDeleted = false;
};

struct PullRequest {
    Caller caller;
    std::string entity;
    std::string offset;  // "" when the client has none
    std::string pubkey;  // "" when the client has none
};

struct PushRequest {
    Caller caller;
    std::string entity;
    std::optional<std::string> offset;  // null when the client has none
    std::optional<std::string> pubkey;  // member left out when the client has none
    std::vector<WireItem> items;
};

// The four encryption requests; which members are present depends on the path.
struct EncryptionRequest {
    Caller caller;
    std::optional<std::string> pubkey;
    std::optional<std::string> passwordOffset;
};

// Strict readers: the body must be one JSON object whose members are exactly the path's members,
// in the protocol's order, each of its type. Anything else throws ProtocolViolation.
PullRequest readPullRequest(std::string_view body);
PushRequest readPushRequest(std::string_view body);
EncryptionRequest readCheckEncryptionRequest(std::string_view body);
EncryptionRequest readEnableEncryptionRequest(std::string_view body);
EncryptionRequest readDisableEncryptionRequest(std::string_view body);
EncryptionRequest readResetEncryptionRequest(std::string_view body);

bool isKnownEntity(std::string_view entity);

}  // namespace kurno::testing::server
