#include "testing/server/sync_server_process.h"

#include <gtest/gtest.h>

#include "sync/platform/platform_http_client.h"
#include "testing/server/local_sync_server.h"

namespace {

using kurno::testing::server::SyncServerProcess;
using kurno::testing::server::SyncServerProcessOptions;

// A push of one tab item for profile 7, with %s where pushWithToken puts the token.
const std::string kPush =
    R"({"os":"linux","sdk_version_code":1,"profile_id":7,"token":"%s","device_id":"d","entity":"tab",)"
    R"("offset":null,"request":[{"uuid":"u","entity":"tab","payload":"{}","is_deleted":false}]})";

std::string pushWithToken(const std::string& token) {
    std::string body = kPush;
    // Replaces only the first %s; kPush holds exactly one, so find never answers npos here.
    body.replace(body.find("%s"), 2, token);
    return body;
}

TEST(SyncServerProcessTest, ServesItsProfilesOverHttpsUntilStopped) {
    const auto directory =
        std::filesystem::temp_directory_path() / ("kurno-server-process-" + std::to_string(::getpid()));
    // Kept in an optional so the server can be destroyed with reset before its directory is
    // removed.
    std::optional<SyncServerProcess> server;
    // Profile 7 with token t is what kPush pushes, so only the token decides whether a push is
    // accepted.
    server.emplace(SyncServerProcessOptions{
        .program = KURNO_SYNC_SERVER_PROGRAM, .directory = directory, .profiles = {{7, "t"}}});
    EXPECT_TRUE(server->baseUrl().starts_with("https://127.0.0.1:")) << server->baseUrl();
    EXPECT_TRUE(server->baseUrl().ends_with("/v1"));
    // The client trusts the server's own certificate file, which lets the HTTPS handshake to the
    // loopback address succeed.
    const com::kurno::sync::platform::PlatformHttpClient client(
        server->certificateFile().string(), kurno::testing::server::LocalSyncServer::shortTimeouts());

    const auto accepted = client.post(server->baseUrl() + "/profile_sync_post", pushWithToken("t"));
    ASSERT_TRUE(accepted.body());
    EXPECT_EQ(accepted.body()->responseString(), R"({"error":null,"offset":"g0p1"})");
    const auto refused = client.post(server->baseUrl() + "/profile_sync_post", pushWithToken("wrong"));
    ASSERT_TRUE(refused.body());
    // A refused push still comes back with a body; the test only checks that it mentions 401.
    EXPECT_NE(refused.body()->responseString().find("401"), std::string::npos);

    const std::string url = server->baseUrl();
    EXPECT_EQ(server->stop(), 0);
    EXPECT_EQ(server->stop(), 0) << "a second stop is harmless";
    // After stop, the same URL gives a transport error instead of a body.
    EXPECT_TRUE(client.post(url + "/profile_sync_post", pushWithToken("t")).error())
        << "nothing listens any more";
    server.reset();
    std::filesystem::remove_all(directory);
}

TEST(SyncServerProcessTest, AProgramThatDoesNotStartIsAnError) {
    const auto directory =
        std::filesystem::temp_directory_path() / ("kurno-server-missing-" + std::to_string(::getpid()));
    EXPECT_THROW(SyncServerProcess(SyncServerProcessOptions{.program = directory / "no-such-program",
                                                            .directory = directory}),
                 std::runtime_error);
    // /bin/true starts but exits at once without serving, and that also has to throw.
    EXPECT_THROW(SyncServerProcess(SyncServerProcessOptions{.program = "/bin/true", .directory = directory}),
                 std::runtime_error);
    std::filesystem::remove_all(directory);
}

}  // namespace
