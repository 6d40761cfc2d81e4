/*
 * Checks SyncProtocolClient against a LocalSyncServer. The server journals each request body by
 * path, so every body the client writes is compared byte for byte with the expected JSON. Each
 * reply, or each scripted fault, is compared with the ServerRefusal the client reads from it. The
 * fixture builds a client over the server's HTTP client and base URL, with a fake profile that
 * counts how often each identity value is read. Calls within one test run in order because each
 * one changes the server's stored encryption state.
 */
#include "sync/platform/sync_protocol_client.h"

#include <functional>

#include <gtest/gtest.h>

#include "sync/platform/profile_api_client.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/server/local_sync_server.h"

namespace {

using com::kurno::sync::data::api::EndpointUrlProviderImpl;
using com::kurno::sync::data::api::ProfileApiClient;
using com::kurno::sync::data::synchronization::SyncItem;
using com::kurno::sync::platform::ServerRefusal;
using com::kurno::sync::platform::SyncProtocolClient;
using kurno::testing::server::Fault;
using kurno::testing::server::FaultScript;
using kurno::testing::server::LocalSyncServer;

// Identity prefix of every encryption request body; it has no closing brace, so each expectation
// appends its own fields and "}". Push and pull bodies also carry "sdk_version_code" and so spell
// their prefix out in full.
const std::string kIdentity =
    R"({"os":"linux","profile_id":4242,"token":"token-Secret-7f3a","device_id":"device-A")";

class SyncProtocolClientTest : public ::testing::Test {
protected:
    // Builds a fresh ProfileApiClient and client on each call. The endpoint provider points at the
    // server's base URL, so requests reach the journalled server.
    SyncProtocolClient protocol() const {
        return SyncProtocolClient(ProfileApiClient(
            server.client(), profile, std::make_shared<EndpointUrlProviderImpl>(server.baseUrl())));
    }

    // Answers the body of the most recent request to path. It answers "" when none arrived, so a
    // missing request fails the comparison instead of calling back() on an empty vector.
    std::string lastBody(const char* path) {
        const auto bodies = server.journal().bodies(path);
        return bodies.empty() ? "" : bodies.back();
    }

    LocalSyncServer server;
    // Built from the server's own profile id, token and device id, which are the values kIdentity
    // spells out. It also counts each read, which the first test checks at its end.
    std::shared_ptr<kurno::testing::FakeProfileInfoProvider> profile =
        std::make_shared<kurno::testing::FakeProfileInfoProvider>(
            LocalSyncServer::kProfileId, LocalSyncServer::kToken, LocalSyncServer::kDeviceId);
};

// Through the profile's encryption life on the reference server: each request is sent as the
// protocol writes it, and each answer means what the protocol says it means.
TEST_F(SyncProtocolClientTest, EncryptionCallsTravelByteForByteAndTheirAnswersKeepTheirMeaning) {
    const SyncProtocolClient client = protocol();

    // No key is stored yet, so the check is refused as EncryptionDisabled.
    EXPECT_EQ(client.checkEncryption("").refusal, ServerRefusal::EncryptionDisabled);
    EXPECT_EQ(lastBody(SyncProtocolClient::kCheckEncryptionPath), kIdentity + R"(,"pubkey":""})");

    // The server refuses this password offset, and enableEncryption reads the refusal as
    // StaleOffset; the next call, with the other offset, succeeds.
    EXPECT_EQ(client.enableEncryption("pub-1", "g0p9").refusal, ServerRefusal::StaleOffset);
    EXPECT_EQ(lastBody(SyncProtocolClient::kEnableEncryptionPath),
              kIdentity + R"(,"pubkey":"pub-1","password_offset":"g0p9"})");
    const auto enabled = client.enableEncryption("pub-1", "");
    ASSERT_TRUE(enabled.reply);
    EXPECT_EQ(enabled.refusal, ServerRefusal::None);
    EXPECT_EQ(enabled.error(), nullptr);
    // A successful enable stores the sent public key on the server under the profile id.
    EXPECT_EQ(server.state().encryptionKey(LocalSyncServer::kProfileId), "pub-1");
    // While pub-1 is stored, enabling another key is refused as KeyRejected.
    EXPECT_EQ(client.enableEncryption("pub-2", "").refusal, ServerRefusal::KeyRejected);

    // The check compares the sent key with the stored one: the stored key passes and any other is
    // KeyRejected.
    EXPECT_EQ(client.checkEncryption("pub-1").refusal, ServerRefusal::None);
    EXPECT_EQ(client.checkEncryption("pub-2").refusal, ServerRefusal::KeyRejected);

    EXPECT_EQ(client.disableEncryption("").refusal, ServerRefusal::None);
    EXPECT_EQ(lastBody(SyncProtocolClient::kDisableEncryptionPath), kIdentity + R"(,"password_offset":""})");
    // Disabling removes the stored key, so a second disable finds nothing to disable.
    EXPECT_EQ(server.state().encryptionKey(LocalSyncServer::kProfileId), std::nullopt);
    EXPECT_EQ(client.disableEncryption("").refusal, ServerRefusal::EncryptionDisabled);

    // ASSERT because the reset calls below need a stored key to remove.
    ASSERT_EQ(client.enableEncryption("pub-3", "").refusal, ServerRefusal::None);
    EXPECT_EQ(client.resetEncryption().refusal, ServerRefusal::None);
    // The reset body is the identity alone, with no key or offset fields.
    EXPECT_EQ(lastBody(SyncProtocolClient::kResetEncryptionPath), kIdentity + "}");
    EXPECT_EQ(server.state().encryptionKey(LocalSyncServer::kProfileId), std::nullopt);
    EXPECT_EQ(client.resetEncryption().refusal, ServerRefusal::EncryptionDisabled);

    // The profile is read afresh for every request, once per value.
    EXPECT_EQ(profile->profileIdCalls(), profile->profileTokenCalls());
    EXPECT_EQ(profile->profileIdCalls(), profile->deviceIdCalls());
    // Eleven requests ran in this test: checkEncryption three times, enableEncryption four times,
    // disableEncryption twice and resetEncryption twice (3 + 4 + 2 + 2 = 11). Each request read
    // each value exactly once.
    EXPECT_EQ(profile->profileIdCalls(), 11);
}

TEST_F(SyncProtocolClientTest, PullAndPushTravelByteForByte) {
    const SyncProtocolClient client = protocol();
    // The second item is a deletion with an empty payload, so both forms of is_deleted appear in
    // the push body.
    const std::vector<SyncItem> items{SyncItem("u1", "history", "{\"a\":1}"),
                                      SyncItem("u2", "history", "", true)};

    // Both optional arguments are nullopt; the first one is written as "offset":null in the body.
    const auto pushed = client.push("history", items, std::nullopt, std::nullopt);
    ASSERT_TRUE(pushed.reply);
    EXPECT_EQ(pushed.refusal, ServerRefusal::None);
    // The items appear in the vector's order. The JSON payload is escaped as a string value, not
    // nested as an object.
    EXPECT_EQ(lastBody(SyncProtocolClient::kPushPath),
              R"({"os":"linux","sdk_version_code":1,"profile_id":4242,"token":"token-Secret-7f3a",)"
              R"("device_id":"device-A","entity":"history","offset":null,"request":[)"
              R"({"uuid":"u1","entity":"history","payload":"{\"a\":1}","is_deleted":false},)"
              R"({"uuid":"u2","entity":"history","payload":"","is_deleted":true}]})");

    const auto pulled = client.pull("history", "", "");
    ASSERT_TRUE(pulled.reply);
    // The pull answers the pushed items, compared with SyncItem equality and in push order. Its
    // offset is the one the push reply carried.
    EXPECT_EQ(pulled.reply->response(), items);
    EXPECT_EQ(pulled.reply->offset(), pushed.reply->offset());
    EXPECT_EQ(lastBody(SyncProtocolClient::kPullPath),
              R"({"os":"linux","sdk_version_code":1,"profile_id":4242,"token":"token-Secret-7f3a",)"
              R"("device_id":"device-A","entity":"history","offset":"","pubkey":""})");
}

// What each error code means to each request, from the server's scripted error replies.
TEST_F(SyncProtocolClientTest, EachRequestGivesTheServerCodesItsOwnMeaning) {
    using Call = std::function<ServerRefusal(const SyncProtocolClient&)>;
    // One row per request path: what a 409, 403 or 404 from the server means to that request. The
    // same code differs between requests. For example, 409 is StaleOffset for pull but Other for
    // checkEncryption, and 403 is Other for disable and reset.
    const struct {
        const char* path;
        Call call;
        ServerRefusal on409, on403, on404;
    } requests[] = {
        {SyncProtocolClient::kPullPath, [](const auto& c) { return c.pull("history", "", "").refusal; },
         ServerRefusal::StaleOffset, ServerRefusal::KeyRejected, ServerRefusal::EncryptionDisabled},
        {SyncProtocolClient::kPushPath,
         [](const auto& c) { return c.push("history", {}, std::nullopt, std::nullopt).refusal; },
         ServerRefusal::StaleOffset, ServerRefusal::KeyRejected, ServerRefusal::EncryptionDisabled},
        {SyncProtocolClient::kCheckEncryptionPath,
         [](const auto& c) { return c.checkEncryption("k").refusal; }, ServerRefusal::Other,
         ServerRefusal::KeyRejected, ServerRefusal::EncryptionDisabled},
        {SyncProtocolClient::kEnableEncryptionPath,
         [](const auto& c) { return c.enableEncryption("k", "").refusal; }, ServerRefusal::StaleOffset,
         ServerRefusal::KeyRejected, ServerRefusal::Other},
        {SyncProtocolClient::kDisableEncryptionPath,
         [](const auto& c) { return c.disableEncryption("").refusal; }, ServerRefusal::StaleOffset,
         ServerRefusal::Other, ServerRefusal::EncryptionDisabled},
        {SyncProtocolClient::kResetEncryptionPath, [](const auto& c) { return c.resetEncryption().refusal; },
         ServerRefusal::Other, ServerRefusal::Other, ServerRefusal::EncryptionDisabled},
    };
    const SyncProtocolClient client = protocol();
    // Six requests times four codes makes 24 scripted calls. A 500 is Other for every request.
    for (const auto& request : requests) {
        const std::pair<int, ServerRefusal> codes[] = {
            {409, request.on409}, {403, request.on403}, {404, request.on404}, {500, ServerRefusal::Other}};
        for (const auto& [code, meaning] : codes) {
            // The faults are cleared before each code, so only the fault for the current path and
            // code applies.
            server.faults().clear();
            // kEveryCall makes the error answer every call to this path, not only the first.
            server.faults().add(request.path, FaultScript::kEveryCall, Fault::errorCode(code, "REFUSED"));
            // Path and code are streamed so that a failure names the pair that gave the wrong
            // meaning.
            EXPECT_EQ(request.call(client), meaning) << request.path << " " << code;
        }
    }
}

TEST_F(SyncProtocolClientTest, ARefusalWithoutAReadableReplyMeansNothing) {
    // Call 1 to the disable path gets a plain 502 with a text body. Call 2 has its connection
    // dropped, so the two calls below see different failures.
    server.faults().add(SyncProtocolClient::kDisableEncryptionPath, 1, Fault::httpStatus(502, "Bad Gateway"));
    server.faults().add(SyncProtocolClient::kDisableEncryptionPath, 2, Fault::dropConnection());
    const SyncProtocolClient client = protocol();

    const auto unreadable = client.disableEncryption("");
    // The 502 body is not a protocol reply, so there is no parsed reply. The refusal then stays
    // None despite the error status, and the raw body is still kept on the response.
    EXPECT_FALSE(unreadable.reply);
    EXPECT_EQ(unreadable.refusal, ServerRefusal::None);
    ASSERT_TRUE(unreadable.response.body());
    EXPECT_EQ(unreadable.response.body()->responseString(), "Bad Gateway");

    const auto dropped = client.disableEncryption("");
    EXPECT_FALSE(dropped.reply);
    ASSERT_TRUE(dropped.response.error());
    // A dropped connection yields no body but a transport error, whose code is -1.
    EXPECT_EQ(dropped.response.error()->code(), -1);
}

}  // namespace
