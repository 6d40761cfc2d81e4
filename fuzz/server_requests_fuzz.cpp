// The reference sync server's reading of request bodies, through the whole answer: one byte
// picks the path, the rest is the body. Every body gets a reply that is one JSON object with a
// known status; a refusal names members, never their values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_checks.h"
#include "testing/server/server_state.h"

namespace {

using namespace kurno::testing::server;
using kurno::fuzz::kInputMarker;
using kurno::fuzz::require;

constexpr std::string_view kPaths[] = {
    kPullPath,           kPushPath, kCheckEncryptionPath, kEnableEncryptionPath, kDisableEncryptionPath,
    kResetEncryptionPath};

bool isKnownStatus(int status) {
    switch (status) {
        case 200:
        case 400:
        case 401:
        case 403:
        case 404:
        case 409:
            return true;
        default:
            return false;
    }
}

// A profile the seeds authenticate as ("profile_id":7,"token":"t") with a little history, so
// that bodies reach past authentication and offsets name real positions.
void seed(ServerState& state) {
    state.addProfile(7, "t");
    state.appendItems(7, {{"h1", "history", "{}", false},
                          {"h2", "history", "{}", true},
                          {"h3", "history", "{}", false},
                          {"p1", "password", "x", false}});
}

}  // namespace

// The first byte picks the path ('a' to 'f' in the order of kPaths); bit 7 of it switches
// encryption on first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kurno::fuzz::FuzzInput input(data, size);
    if (input.empty()) return 0;
    const uint8_t pick = input.byte();
    const std::string_view path = kPaths[static_cast<uint8_t>((pick & 0x7f) - 'a') % std::size(kPaths)];
    ServerState state(2);
    seed(state);
    if ((pick & 0x80) != 0) state.setEncryptionKey(7, "key");
    const std::string_view body = input.rest();
    const ServerReply reply = state.handle(path, body);
    require(isKnownStatus(reply.status), "a reply's status is one the protocol knows", reply.body);
    require(reply.contentType == "application/json", "a reply is JSON");
    nlohmann::json tree;
    try {
        tree = nlohmann::json::parse(reply.body);
    } catch (const nlohmann::json::exception&) {
        kurno::fuzz::fail("a reply body is JSON", reply.body);
    }
    require(tree.is_object() && tree.contains("error"), "a reply is an object with its error member",
            reply.body);
    if (reply.status != 200) {
        require(tree["error"]["code"] == reply.status, "a refusal's code is its status", reply.body);
        require(reply.body.find(kInputMarker) == std::string::npos, "a refusal never quotes the request",
                reply.body);
    }
    return 0;
}
