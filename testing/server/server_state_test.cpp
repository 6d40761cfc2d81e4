/*
 * Tests ServerState directly through handle(path, body), with no HTTP in between, by building JSON
 * request bodies with small helpers and checking the exact status and body of each reply. The
 * fixture registers profile 7 with token "t" and sets a page size of 2, so three pushed items span
 * two pages. The tests cover paging and stale offsets, strict request shape, refusals that never
 * echo request text, and how encryption state changes what requests for the "password" entity get.
 */
#include "testing/server/server_state.h"

#include <gtest/gtest.h>

namespace {

using kurno::testing::server::ServerState;
using kurno::testing::server::WireItem;

// Caller members that begin each request body here, naming the fixture's profile 7 and token "t";
// the encryption requests in these tests are sent without "sdk_version_code".
const std::string kCaller = R"("os":"linux","sdk_version_code":1,"profile_id":7,"token":"t","device_id":"d")";
const std::string kEncryptionCaller = R"("os":"linux","profile_id":7,"token":"t","device_id":"d")";

// Members go out in the fixed order caller, entity, offset, pubkey, which the server checks. The
// offset is always quoted, so pull("") sends an empty string, which these tests use to start at
// the beginning of the log.
std::string pull(const std::string& offset, const std::string& entity = "history",
                 const std::string& pubkey = "") {
    return "{" + kCaller + R"(,"entity":")" + entity + R"(","offset":")" + offset + R"(","pubkey":")" +
           pubkey + "\"}";
}

// Unlike pull, the offset is spliced in as raw JSON, so callers pass "null" or an already quoted
// string such as "\"g0p2\"".
std::string push(const std::string& offset, const std::string& items, const std::string& entity = "history") {
    return "{" + kCaller + R"(,"entity":")" + entity + R"(","offset":)" + offset + R"(,"request":[)" + items +
           "]}";
}

// The payload is a JSON string that holds "{}", not an object; an object payload is refused in
// RefusesRequestsThatBreakTheProtocol.
std::string item(const std::string& uuid, const std::string& entity = "history") {
    return R"({"uuid":")" + uuid + R"(","entity":")" + entity + R"(","payload":"{}","is_deleted":false})";
}

class ServerStateTest : public ::testing::Test {
protected:
    // Every body built by the helpers names profile 7 with token "t", so this is what lets them
    // past the token check; token "u" gets 401.
    void SetUp() override { state.addProfile(7, "t"); }
    // A page size of 2 makes three items need two pulls.
    ServerState state{2};
};

TEST_F(ServerStateTest, PagesTheLogAndAppendsOnlyAtItsHead) {
    // A push with a null offset onto the empty log appends a, b and c, and the reply's offset
    // "g0p3" is the new head.
    EXPECT_EQ(
        state.handle("/profile_sync_post", push("null", item("a") + "," + item("b") + "," + item("c"))).body,
        R"({"error":null,"offset":"g0p3"})");
    // The first page holds two items, the page size, with has_more true and "g0p2" as the offset
    // to pull from next.
    EXPECT_EQ(
        state.handle("/profile_sync_get", pull("")).body,
        R"({"response":[{"uuid":"a","entity":"history","payload":"{}","is_deleted":false},)"
        R"({"uuid":"b","entity":"history","payload":"{}","is_deleted":false}],"error":null,"offset":"g0p2","has_more":true})");
    // Pulling from "g0p2" gives the last item, has_more false and the head offset "g0p3" from the
    // push.
    EXPECT_EQ(
        state.handle("/profile_sync_get", pull("g0p2")).body,
        R"({"response":[{"uuid":"c","entity":"history","payload":"{}","is_deleted":false}],"error":null,"offset":"g0p3","has_more":false})");
    // A stale push and an unknown offset are refused.
    EXPECT_EQ(state.handle("/profile_sync_post", push("\"g0p2\"", item("d"))).body,
              R"({"error":{"code":409,"name":"CONFLICT"},"offset":null})");
    // Offsets the log never handed out are conflicts (409), not bad requests.
    EXPECT_EQ(state.handle("/profile_sync_get", pull("g0p9")).status, 409);
    EXPECT_EQ(state.handle("/profile_sync_get", pull("g1p0")).status, 409);
}

TEST_F(ServerStateTest, RefusesRequestsThatBreakTheProtocol) {
    // Each case breaks one rule: empty object, text that is not JSON, text after the object,
    // members out of order, an extra member, a null pull offset, an unknown entity, an os other
    // than "linux", a quoted profile_id, an empty push, an item with another entity, an item
    // without is_deleted, an object payload, a check without pubkey, an enable with an empty
    // pubkey, and a reset with a member it does not take.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"/profile_sync_get", "{}"},
        {"/profile_sync_get", "not json"},
        {"/profile_sync_get", pull("") + " {}"},
        {"/profile_sync_get", "{" + kCaller + R"(,"offset":"","entity":"history","pubkey":""})"},  // order
        {"/profile_sync_get", "{" + kCaller + R"(,"entity":"history","offset":"","pubkey":"","x":1})"},
        {"/profile_sync_get", "{" + kCaller + R"(,"entity":"history","offset":null,"pubkey":""})"},
        {"/profile_sync_get", pull("", "bookmarks")},
        {"/profile_sync_get",
         R"({"os":"mac","sdk_version_code":1,"profile_id":7,"token":"t","device_id":"d","entity":"history","offset":"","pubkey":""})"},
        {"/profile_sync_get",
         R"({"os":"linux","sdk_version_code":1,"profile_id":"7","token":"t","device_id":"d","entity":"history","offset":"","pubkey":""})"},
        {"/profile_sync_post", push("null", "")},
        {"/profile_sync_post", push("null", item("a", "tab"))},
        {"/profile_sync_post", push("null", R"({"uuid":"a","entity":"history","payload":"{}"})")},
        {"/profile_sync_post",
         push("null", R"({"uuid":"a","entity":"history","payload":{},"is_deleted":false})")},
        {"/profile_check_encryption", "{" + kEncryptionCaller + "}"},
        {"/profile_enable_encryption", "{" + kEncryptionCaller + R"(,"pubkey":"","password_offset":""})"},
        {"/profile_reset_encryption", "{" + kEncryptionCaller + R"(,"password_offset":""})"},
    };
    for (const auto& [path, body] : bad) {
        const auto reply = state.handle(path, body);
        EXPECT_EQ(reply.status, 400) << path << " " << body;
        // Every refusal names BAD_REQUEST in its body as well as using status 400.
        EXPECT_NE(reply.body.find("BAD_REQUEST"), std::string::npos);
    }
    // A well-formed request with the wrong token gets 401 rather than 400.
    EXPECT_EQ(
        state
            .handle(
                "/profile_sync_get",
                R"({"os":"linux","sdk_version_code":1,"profile_id":7,"token":"u","device_id":"d","entity":"history","offset":"","pubkey":""})")
            .status,
        401);
}

// Refusals name members, never the client's text: not even the name of a member it made up.
TEST_F(ServerStateTest, RefusalsNeverQuoteTheRequest) {
    // The secret goes into a member name, an entity value and an item uuid; each reply must say
    // what was wrong without containing it.
    const std::string secret = "s3cret-token";
    const struct {
        const char* path;
        std::string body;
        const char* name;
    } cases[] = {
        {"/profile_sync_get",
         "{" + kCaller + R"(,"entity":"history","offset":"","pubkey":"",")" + secret + R"(":1})",
         "BAD_REQUEST: unexpected member after \"pubkey\""},
        {"/profile_reset_encryption", "{" + kEncryptionCaller + ",\"" + secret + "\":null}",
         "BAD_REQUEST: unexpected member after \"device_id\""},
        {"/profile_sync_get", "{" + kCaller + R"(,"entity":")" + secret + R"(","offset":"","pubkey":""})",
         "BAD_REQUEST: member \"entity\" is not a known entity name"},
        {"/profile_sync_post",
         push("null", R"({"uuid":")" + secret + R"(","entity":"history","payload":1,"is_deleted":false})"),
         "BAD_REQUEST: member \"payload\" has the wrong type"},
    };
    for (const auto& each : cases) {
        const auto reply = state.handle(each.path, each.body);
        EXPECT_EQ(reply.status, 400) << each.body;
        // The error name only names expected members, such as the one that the stray member
        // followed.
        EXPECT_EQ(nlohmann::json::parse(reply.body).at("error").at("name"), each.name) << each.body;
        EXPECT_EQ(reply.body.find(secret), std::string::npos) << reply.body;
    }
}

TEST_F(ServerStateTest, EncryptionStateDecidesWhatPasswordRequestsGet) {
    const auto enable = [&](const std::string& offset) {
        return state.handle(
            "/profile_enable_encryption",
            "{" + kEncryptionCaller + R"(,"pubkey":"K","password_offset":")" + offset + "\"}");
    };
    const auto check = [&](const std::string& key) {
        return state
            .handle("/profile_check_encryption", "{" + kEncryptionCaller + R"(,"pubkey":")" + key + "\"}")
            .status;
    };
    // One password item is put straight into the log, so its head is "g0p1".
    state.appendItems(7, {WireItem{"p", "password", "{}", false}});
    // With encryption never enabled, a check finds nothing (404).
    EXPECT_EQ(check(""), 404);
    EXPECT_EQ(enable("").status, 409);  // the enabling device has not seen every password
    // At the head offset "g0p1" the device has seen every password, so encryption is enabled.
    EXPECT_EQ(enable("g0p1").body, R"({"error":null})");
    // Enabling again is refused with 403, even at the current head.
    EXPECT_EQ(enable(state.headOffset(7, "password")).status, 403);
    // Only the enabled key "K" passes the check; an empty key gets 403.
    EXPECT_EQ(check("K"), 200);
    EXPECT_EQ(check(""), 403);
    // The clear-text log was dropped: old offsets are void, and the key must come along.
    EXPECT_EQ(state.handle("/profile_sync_get", pull("g0p1", "password", "K")).status, 409);
    EXPECT_EQ(state.handle("/profile_sync_get", pull("", "password", "")).status, 403);
    EXPECT_EQ(state.handle("/profile_sync_get", pull("", "password", "K")).status, 200);
    // Disabling from a stale password offset is a conflict.
    EXPECT_EQ(
        state.handle("/profile_disable_encryption", "{" + kEncryptionCaller + R"(,"password_offset":"g0p0"})")
            .status,
        409);
    // A reset succeeds once; a second one, and any later password pull, find nothing (404).
    EXPECT_EQ(state.handle("/profile_reset_encryption", "{" + kEncryptionCaller + "}").status, 200);
    EXPECT_EQ(state.handle("/profile_reset_encryption", "{" + kEncryptionCaller + "}").status, 404);
    EXPECT_EQ(state.handle("/profile_sync_get", pull("", "password", "K")).status, 404);
}

}  // namespace
