// Two devices of one profile syncing every scope through the reference server, each with its own
// database and host, as two browsers of the same user would.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "sync/client/log.h"
#include "sync/data/folder_ids.h"
#include "sync/synchronization/engine_test_support.h"
#include "sync/synchronization/sync_manager.h"
#include "testing/stdout_capture.h"

namespace {

using namespace com::kurno::sync::synchronization::testing::names;
using com::kurno::sync::data::settings::FontSize;

// Handed to the seeding as the two devices' passwords; the end of the test searches the server
// journal, A's logger and the captured output for both.
const std::string kPasswordOfA = "pw-Secret-91c2";
const std::string kPasswordOfB = "pw-Secret-3d7e";
// A enables encryption with this phrase and B verifies it; each word is also searched for as a
// secret at the end.
const std::vector<std::string> kSharedKeyPhrase = {"orbit",   "vessel", "gallery", "anchor",
                                                   "crystal", "meadow", "thunder"};

// Sorted, so that two devices can be compared whatever order their stores return rows in;
// ElementsAre("ha", "hb") holds whichever device wrote first.
template <class Item>
std::vector<std::string> uuidsOf(const std::vector<Item>& items) {
    std::vector<std::string> uuids;
    for (const auto& item : items)
        uuids.push_back(item.uuid());
    std::sort(uuids.begin(), uuids.end());
    return uuids;
}

// Sorted hosts, for the same reason as uuidsOf.
template <class Website>
std::vector<std::string> hostsOf(const std::vector<Website>& websites) {
    std::vector<std::string> hosts;
    for (const auto& website : websites)
        hosts.push_back(website.host());
    std::sort(hosts.begin(), hosts.end());
    return hosts;
}

// Expects exactly seven scope results; a failing scope prints its own toString, so the failure
// message names it.
void expectEveryScopeSuccessful(const SyncResult& result) {
    EXPECT_EQ(result.scopeResults().size(), 7u);
    for (const auto& scopeResult : result.scopeResults())
        EXPECT_TRUE(scopeResult.isSuccessful()) << scopeResult.toString();
}

class SyncManagerTwoDevicesTest : public ::testing::Test {
protected:
    // Both devices are seeded first, then A alone gets a tab and two settings values, which the
    // test later looks for on B.
    SyncManagerTwoDevicesTest() {
        com::kurno::sync::synchronization::testing::seedTwoDevices(a, b, kPasswordOfA, kPasswordOfB);
        a.data->tabs = {Tab("ta", "Alpha tab", "https://alpha.example/tab", "device-A", "Desktop A", 0)};
        a.settings->values.adBlockEnabled = true;
        a.settings->values.fontSize = FontSize::LARGE;
    }
    // Resets the client logger to none, so a logger installed during the test does not reach later
    // tests.
    void TearDown() override { com::kurno::sync::client::setLogger(nullptr); }

    // Declared before a and b: members are built in declaration order, so the server exists when
    // each device is handed it, and it is destroyed after them.
    LocalSyncServer server;
    EngineDevice a{server, "device-A"};
    EngineDevice b{server, "device-B"};
};

TEST_F(SyncManagerTwoDevicesTest, EveryScopeReachesTheOtherDeviceAndNoSecretIsLogged) {
    // Both streams are captured before any manager exists, so everything the managers print is
    // searched later.
    kurno::testing::StdoutCapture stdoutCapture;
    ::testing::internal::CaptureStderr();
    const auto managerA = a.createManager();
    const auto managerB = b.createManager();

    // The order matters. A enables encryption and syncs first. B then verifies the phrase and
    // syncs, pulling A's data and pushing its own. A's second sync pulls what B pushed; without it
    // A would lack B's items.
    ASSERT_EQ(managerA->enableEncryption(kSharedKeyPhrase),
              com::kurno::sync::encryption::EnableEncryptionResult::SUCCESS);
    expectEveryScopeSuccessful(managerA->sync(kAllScopes));
    ASSERT_EQ(managerB->verifyKeyPhrase(kSharedKeyPhrase),
              com::kurno::sync::encryption::KeyPhraseVerificationResult::SUCCESS);
    expectEveryScopeSuccessful(managerB->sync(kAllScopes));
    expectEveryScopeSuccessful(managerA->sync(kAllScopes));

    // The captures end after the three syncs and before the assertions print anything.
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    const std::string stdoutText = stdoutCapture.text();

    EXPECT_EQ(uuidsOf(a.data->history), uuidsOf(b.data->history));
    EXPECT_THAT(uuidsOf(a.data->history), ::testing::ElementsAre("ha", "hb"));
    EXPECT_EQ(uuidsOf(a.data->passwords), uuidsOf(b.data->passwords));
    EXPECT_THAT(uuidsOf(b.data->passwords), ::testing::ElementsAre("pa", "pb"));
    // B's copy of "pa" must equal A's first password in full, not just by uuid.
    for (const auto& password : b.data->passwords) {
        if (password.uuid() == "pa") {
            EXPECT_EQ(password, a.data->passwords.front());
        }
    }
    EXPECT_THAT(hostsOf(b.data->allowedPopupWebsites), ::testing::ElementsAre("pop.example"));
    EXPECT_THAT(hostsOf(b.data->allowedHttpWebsites), ::testing::ElementsAre("plain.example"));
    EXPECT_TRUE(b.settings->values.adBlockEnabled);
    EXPECT_EQ(b.settings->values.fontSize, FontSize::LARGE);
    // Bookmarks are searched one uuid at a time, because B may hold others besides these. ASSERT
    // stops the test at the first one missing and names it.
    for (const std::string uuid : {"fa", "ba"}) {
        const auto found = std::find_if(b.data->bookmarks.begin(), b.data->bookmarks.end(),
                                        [&](const Bookmark& bookmark) { return bookmark.uuid() == uuid; });
        ASSERT_NE(found, b.data->bookmarks.end()) << uuid;
    }

    // Each manager lists only the other device: A sees B's tab "tb", and B sees "ta", the tab
    // given to A in the constructor.
    const auto devicesOfA = managerA->getRemoteDevices();
    ASSERT_EQ(devicesOfA.size(), 1u);
    EXPECT_EQ(devicesOfA.front().deviceInfo().deviceUuid(), "device-B");
    EXPECT_THAT(uuidsOf(devicesOfA.front().remoteTabs()), ::testing::ElementsAre("tb"));
    const auto devicesOfB = managerB->getRemoteDevices();
    ASSERT_EQ(devicesOfB.size(), 1u);
    EXPECT_THAT(uuidsOf(devicesOfB.front().remoteTabs()), ::testing::ElementsAre("ta"));

    // Passwords travel enciphered: the server never holds one in the clear.
    const std::string journal = server.journal().allText();
    EXPECT_EQ(journal.find(kPasswordOfA), std::string::npos);
    EXPECT_EQ(journal.find(kPasswordOfB), std::string::npos);
    // The server token and every key phrase word join the two passwords; each must be absent from
    // A's logger, stdout and stderr.
    std::vector<std::string> secrets = {kPasswordOfA, kPasswordOfB, std::string(LocalSyncServer::kToken)};
    secrets.insert(secrets.end(), kSharedKeyPhrase.begin(), kSharedKeyPhrase.end());
    for (const std::string& secret : secrets) {
        EXPECT_FALSE(a.logger->anyMessageContains(secret)) << secret;
        EXPECT_EQ(stdoutText.find(secret), std::string::npos) << secret;
        EXPECT_EQ(stderrText.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
