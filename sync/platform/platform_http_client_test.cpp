/*
 * Tests PlatformHttpClient's POST and GET against a local sync server that records each routed
 * request in a journal and can be given scripted faults per path. Any completed transfer, whatever
 * its status or bytes, must come back as a body with no error. Dropped or stalled connections,
 * untrusted or misnamed certificates and unreachable ports must come back as an error with code -1
 * and a "curl_easy_perform() failed: " message. A hostile server checks the limits on total time,
 * reply size and JSON nesting depth, and ProfileApiClient is checked for the exact body it builds
 * from the profile.
 */
#include "sync/platform/platform_http_client.h"

#include <gtest/gtest.h>

#include "sync/client/profile_info_provider.h"
#include "sync/data/json/json.h"
#include "sync/data/synchronization/pull_response.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/profile_api_client.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/hostile/hostile_https_server.h"
#include "testing/server/local_sync_server.h"

namespace {

using com::kurno::sync::platform::PlatformHttpClient;
using kurno::testing::server::Fault;
using kurno::testing::server::FaultScript;
using kurno::testing::server::LocalSyncServer;

const std::string kCheckPath = "/profile_check_encryption";

class PlatformHttpClientTest : public ::testing::Test {
protected:
    std::string url() const { return server.baseUrl() + kCheckPath; }
    // Registered for every call on the check path, so each request the test makes to it gets the
    // same fault.
    void script(Fault fault) { server.faults().add(kCheckPath, FaultScript::kEveryCall, std::move(fault)); }

    // gtest builds a fresh fixture per test, so each test starts with an empty journal and no
    // faults.
    LocalSyncServer server;
};

TEST_F(PlatformHttpClientTest, PostsTheBodyAsJsonAndReturnsTheReplyTextWhateverTheStatus) {
    // The server refuses this body (it is no protocol request), with status 400 and a JSON error.
    const std::string body = "{\"name\":\"Zoë ✓\"}";
    // The 400 still counts as a completed transfer, so the reply's text is the body and nothing is
    // reported as an error.
    const auto response = server.client()->post(url(), body);

    ASSERT_TRUE(response.body());
    EXPECT_FALSE(response.error());
    // The status is visible here only inside the JSON text of the reply body.
    EXPECT_NE(response.body()->responseString().find("\"code\":400"), std::string::npos);
    const auto entries = server.journal().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].method, "POST");
    EXPECT_EQ(entries[0].path, "/v1" + kCheckPath);
    EXPECT_EQ(entries[0].contentType, "application/json");
    EXPECT_EQ(entries[0].body, body);  // byte for byte: UTF-8, its size in bytes
}

TEST_F(PlatformHttpClientTest, SendsAnEmptyBody) {
    // Even a zero-length body is sent as a POST that reaches the journal.
    server.client()->post(url(), "");
    ASSERT_EQ(server.journal().entries().size(), 1u);
    EXPECT_EQ(server.journal().entries()[0].body, "");
}

TEST_F(PlatformHttpClientTest, AServerErrorWithoutJsonIsABodyNotAnError) {
    // A 500 with plain text must come back unparsed, as the body's text, and not as an error.
    script(Fault::httpStatus(500, "Internal trouble"));
    const auto response = server.client()->post(url(), "{}");
    ASSERT_TRUE(response.body());
    EXPECT_EQ(response.body()->responseString(), "Internal trouble");
    EXPECT_FALSE(response.error());
}

TEST_F(PlatformHttpClientTest, GetFetchesTheUrl) {
    // The protocol paths take POST only; the server's answer to a GET is still a completed transfer.
    const auto response = server.client()->get(url());
    // A GET on a path the server does not route still completes, so it yields a body.
    EXPECT_TRUE(response.body());
    EXPECT_FALSE(response.error());
    ASSERT_EQ(server.journal().entries().size(), 0u);  // unrouted requests never reach the journal
}

TEST_F(PlatformHttpClientTest, DecodesCharactersSplitAcrossChunksWhole) {
    // Large enough for many chunks; the odd prefix puts chunk boundaries inside characters.
    std::string text = "x";
    for (int i = 0; i < 40000; ++i)
        text += "é€😀";
    script(Fault::rawReply(text));
    const auto response = server.client()->post(url(), "{}");
    ASSERT_TRUE(response.body());
    EXPECT_EQ(response.body()->responseString(), text);
}

TEST_F(PlatformHttpClientTest, ReplacesInvalidUtf8InTheReply) {
    // 0xFF is never valid in UTF-8, and 0xC3 is a lead byte cut short by the following quote; each
    // must become one U+FFFD, encoded EF BF BD.
    script(
        Fault::rawReply("{\"name\":\"a\xff"
                        "b\xc3\"}"));
    const auto response = server.client()->post(url(), "{}");
    ASSERT_TRUE(response.body());
    EXPECT_EQ(response.body()->responseString(),
              "{\"name\":\"a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\"}");
}

// Pairs a readable case name with the fault it scripts, for the parameterized failure test.
struct TransportFailure {
    const char* name;
    Fault fault;
};

// Lets gtest print a case by its name rather than dumping the struct's bytes.
void PrintTo(const TransportFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class PlatformHttpClientFailureTest : public PlatformHttpClientTest,
                                      public ::testing::WithParamInterface<TransportFailure> {};

TEST_P(PlatformHttpClientFailureTest, EndsInAnErrorWithCodeMinusOne) {
    script(GetParam().fault);
    // The StalledServer case relies on the stall timeouts ending the request well before the 30 s
    // delay.
    const auto response = server.client(LocalSyncServer::stallTimeouts())->post(url(), "{}");
    EXPECT_FALSE(response.body());
    ASSERT_TRUE(response.error());
    EXPECT_EQ(response.error()->code(), -1);
    EXPECT_TRUE(response.error()->message()->starts_with("curl_easy_perform() failed: "));
}

// The lambda names each instance after its case, e.g.
// Faults/PlatformHttpClientFailureTest.EndsInAnErrorWithCodeMinusOne/DroppedConnection.
INSTANTIATE_TEST_SUITE_P(Faults, PlatformHttpClientFailureTest,
                         ::testing::Values(TransportFailure{"DroppedConnection", Fault::dropConnection()},
                                           TransportFailure{"StalledServer",
                                                            Fault::delayed(std::chrono::seconds(30))}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PlatformHttpClientTlsTest, RefusesACertificateItDoesNotTrust) {
    LocalSyncServer server;
    const kurno::testing::tls::TestCertificate stranger;
    // This client's CA bundle holds only an unrelated certificate, so verification fails during
    // the handshake and no request is routed.
    const PlatformHttpClient client(stranger.certificateFile().string(), LocalSyncServer::shortTimeouts());
    const auto response = client.post(server.baseUrl() + kCheckPath, "{}");
    EXPECT_FALSE(response.body());
    ASSERT_TRUE(response.error());
    EXPECT_TRUE(response.error()->message()->starts_with("curl_easy_perform() failed: "));
    EXPECT_TRUE(server.journal().entries().empty());
}

TEST(PlatformHttpClientTlsTest, RefusesATrustedCertificateForAnotherName) {
    // The certificate is trusted as the CA bundle, but it names another host, so the name check
    // against the server's address must fail.
    const kurno::testing::tls::TestCertificate elsewhere("DNS:sync.example.invalid");
    kurno::testing::server::SyncServerOptions options;
    options.certificateFile = elsewhere.certificateFile();
    options.privateKeyFile = elsewhere.privateKeyFile();
    kurno::testing::server::SyncServer server(options);
    const PlatformHttpClient client(elsewhere.certificateFile().string(), LocalSyncServer::shortTimeouts());
    const auto response = client.post(server.baseUrl() + kCheckPath, "{}");
    ASSERT_TRUE(response.error());
    EXPECT_TRUE(server.journal().entries().empty());
}

TEST(PlatformHttpClientTlsTest, AServerThatCannotBeReachedIsAnError) {
    // The inner scope destroys the server, so nothing listens on its port when the second server's
    // client connects there.
    int port = 0;
    {
        LocalSyncServer gone;
        port = gone.server().port();
    }
    const auto response =
        LocalSyncServer().client()->post("https://127.0.0.1:" + std::to_string(port) + "/v1", "{}");
    ASSERT_TRUE(response.error());
    EXPECT_EQ(response.error()->code(), -1);
    EXPECT_TRUE(response.error()->message()->starts_with("curl_easy_perform() failed: "));
}

TEST(ProfileApiClientTest, ChecksEncryptionWithTheProfileAndThePublicKey) {
    LocalSyncServer server;
    // The fake counts reads of each value; the quote in the device id checks that it is escaped in
    // the body.
    auto profile = std::make_shared<kurno::testing::FakeProfileInfoProvider>(
        LocalSyncServer::kProfileId, LocalSyncServer::kToken, "dev\"1");
    // The base URL is used exactly as given: the path is appended with no slash added.
    auto endpoint = std::make_shared<com::kurno::sync::data::api::EndpointUrlProviderImpl>(server.baseUrl());
    const com::kurno::sync::data::api::ProfileApiClient api(server.client(), profile, endpoint);

    const auto response = api.checkEncryption("");

    // The expected order is os, profile_id, token, device_id, pubkey, and sdk_version_code is left
    // out for this request.
    ASSERT_EQ(server.journal().bodies(kCheckPath).size(), 1u);
    EXPECT_EQ(
        server.journal().bodies(kCheckPath)[0],
        "{\"os\":\"linux\",\"profile_id\":4242,\"token\":\"token-Secret-7f3a\",\"device_id\":\"dev\\\"1\","
        "\"pubkey\":\"\"}");
    ASSERT_TRUE(response.body());
    EXPECT_EQ(response.body()->responseString(),
              "{\"error\":{\"code\":404,\"name\":\"ENCRYPTION_DISABLED\"}}");
    // Each profile value is read exactly once per request.
    EXPECT_EQ(profile->profileIdCalls(), 1);
    EXPECT_EQ(profile->profileTokenCalls(), 1);
    EXPECT_EQ(profile->deviceIdCalls(), 1);
}

TEST(PlatformHttpClientPlatform, NamesItsPlatformLinux) {
    EXPECT_EQ(PlatformHttpClient().platformName(), "linux");
}

// Against a server that misbehaves on purpose; each case is bounded by what the server will send.
class PlatformHttpClientBoundsTest : public ::testing::Test {
protected:
    kurno::testing::hostile::HostileHttpsServer server;
};

TEST_F(PlatformHttpClientBoundsTest, AServerThatDripsIsCutOffByTheTotalTimeLimit) {
    // One byte every 50 ms never trips the stall limit; left alone, the reply would take 20 s.
    const std::string reply(400, ' ');
    // 400 bytes at one per 50 ms would take 20 s; the 1000 ms total limit lets only about 20 of
    // them through.
    server.drip(reply, std::chrono::milliseconds(50));
    auto timeouts = LocalSyncServer::shortTimeouts();
    timeouts.total = std::chrono::milliseconds(1000);

    const auto response = server.client(timeouts)->post(server.url(), "{}");

    EXPECT_FALSE(response.body());
    ASSERT_TRUE(response.error());
    EXPECT_EQ(response.error()->message(), "curl_easy_perform() failed: Timeout was reached");
    EXPECT_LT(server.bytesSent(), reply.size());
}

TEST_F(PlatformHttpClientBoundsTest, AReplyAboveTheCapFailsTheRequestAsItArrives) {
    constexpr size_t kCap = size_t{1} << 20;
    constexpr size_t kFlood = size_t{256} << 20;
    // Each pass floods once with the reply's length announced and once without, and both must fail
    // at the cap.
    for (const bool announced : {true, false}) {
        server.flood(kFlood, announced);
        const size_t before = server.bytesSent();

        const auto response = server.client(LocalSyncServer::shortTimeouts(), kCap)->post(server.url(), "{}");

        EXPECT_FALSE(response.body()) << announced;
        ASSERT_TRUE(response.error()) << announced;
        EXPECT_EQ(response.error()->message(),
                  "curl_easy_perform() failed: the reply is larger than 1048576 bytes");
        // The client stopped reading near the cap: the server got rid of little more than what
        // the connection's buffers hold, nowhere near the whole flood.
        EXPECT_LT(server.bytesSent() - before, kFlood / 8) << announced;
    }
}

TEST_F(PlatformHttpClientBoundsTest, AReplyUpToTheCapIsTakenWhole) {
    // A body exactly at the cap is accepted, since only a read that would pass the cap is refused.
    server.flood(size_t{1} << 20, false);
    const auto response =
        server.client(LocalSyncServer::shortTimeouts(), size_t{1} << 20)->post(server.url(), "{}");
    ASSERT_TRUE(response.body());
    EXPECT_EQ(response.body()->responseString().size(), size_t{1} << 20);
}

TEST_F(PlatformHttpClientBoundsTest, ADeeplyNestedReplyIsRefusedBeforeATreeIsBuilt) {
    // 5 << 20 brackets is 5242880 levels; the reader must stop at the 65th bracket, offset 64,
    // before building any tree.
    server.reply(std::string(size_t{5} << 20, '['));
    const auto response = server.client(LocalSyncServer::shortTimeouts())->post(server.url(), "{}");
    ASSERT_TRUE(response.body());
    try {
        com::kurno::sync::util::json()
            .decodeFromString<com::kurno::sync::data::synchronization::PullResponse>(
                response.body()->responseString());
        ADD_FAILURE() << "a reply nested five million levels deep was read";
    } catch (const com::kurno::sync::util::JsonReadException& error) {
        EXPECT_NE(std::string(error.what()).find("is nested deeper than 64 levels at offset 64"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
