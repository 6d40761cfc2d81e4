/*
 * Tests the sync server run inside the test process. Its profiles and items persist in the data
 * directory, so a second server built from the same options finds them. A scripted fault replaces
 * only the numbered call to its path, and that call is still counted and journaled.
 */
#include "testing/server/sync_server.h"

#include <gtest/gtest.h>

#include "testing/server/local_sync_server.h"
#include "testing/tls/test_certificate.h"

namespace {

using kurno::testing::server::SyncServer;
using kurno::testing::server::SyncServerOptions;

TEST(SyncServerTest, KeepsItsStateInTheDataDirectoryAcrossRestarts) {
    const kurno::testing::tls::TestCertificate certificate;
    SyncServerOptions options;
    options.certificateFile = certificate.certificateFile();
    options.privateKeyFile = certificate.privateKeyFile();
    // Both servers use the certificate's directory as their data directory, so the restarted one
    // reads what the first one wrote.
    options.dataDirectory = certificate.certificateFile().parent_path();
    const com::kurno::sync::platform::PlatformHttpClient client(
        certificate.certificateFile().string(), kurno::testing::server::LocalSyncServer::shortTimeouts());
    {
        // The inner block destroys this server before a second one opens the same directory.
        SyncServer server(options);
        server.state().addProfile(7, "t");
        const auto reply = client.post(
            server.baseUrl() + "/profile_sync_post",
            R"({"os":"linux","sdk_version_code":1,"profile_id":7,"token":"t","device_id":"d","entity":"tab",)"
            R"("offset":null,"request":[{"uuid":"u","entity":"tab","payload":"{}","is_deleted":false}]})");
        ASSERT_TRUE(reply.body());
        EXPECT_EQ(reply.body()->responseString(), R"({"error":null,"offset":"g0p1"})");
    }
    SyncServer restarted(options);
    // The restarted server is not given profile 7 again, so this item and offset can only come
    // from what the first server stored.
    ASSERT_EQ(restarted.state().items(7, "tab").size(), 1u);
    EXPECT_EQ(restarted.state().items(7, "tab")[0].uuid, "u");
    EXPECT_EQ(restarted.state().headOffset(7, "tab"), "g0p1");
}

TEST(SyncServerTest, ScriptedFaultsHitTheirCallOnly) {
    kurno::testing::server::LocalSyncServer local;
    // Only the second call to this path is replaced, by a 502 whose body is "down"; the first and
    // third get the server's own answer.
    local.faults().add("/profile_check_encryption", 2,
                       kurno::testing::server::Fault::httpStatus(502, "down"));
    const auto client = local.client();
    const std::string url = local.baseUrl() + "/profile_check_encryption";
    const std::string body =
        R"({"os":"linux","profile_id":4242,"token":"token-Secret-7f3a","device_id":"d","pubkey":""})";
    EXPECT_EQ(client->post(url, body).body()->responseString(),
              R"({"error":{"code":404,"name":"ENCRYPTION_DISABLED"}})");
    EXPECT_EQ(client->post(url, body).body()->responseString(), "down");
    EXPECT_EQ(client->post(url, body).body()->responseString(),
              R"({"error":{"code":404,"name":"ENCRYPTION_DISABLED"}})");
    // The faulted call is counted and journaled too, so all three calls show up in both.
    EXPECT_EQ(local.faults().calls("/profile_check_encryption"), 3);
    EXPECT_EQ(local.journal().bodies("/profile_check_encryption").size(), 3u);
}

}  // namespace
