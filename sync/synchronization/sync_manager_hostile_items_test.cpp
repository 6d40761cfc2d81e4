// Two devices of one profile, with passwords enciphered end to end, and a server that slips into
// one device's pulls items that must not act there: deletions of an unknown kind under the ids
// that device holds, and a payload copied under another id. Neither device's host loses or
// gains anything, and nothing reaches the other device.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sync/client/log.h"
#include "sync/data/folder_ids.h"
#include "sync/synchronization/engine_test_support.h"
#include "sync/synchronization/sync_manager.h"
#include "testing/stdout_capture.h"

namespace {

using namespace com::kurno::sync::synchronization::testing::names;

const std::string kPullOfForgedItems = "/profile_sync_get";
const std::string kSecretPassword = "pw-Secret-4b1d";
const std::vector<std::string> kKeyPhrase = {"harbor", "violin", "cactus", "ember",
                                             "quartz", "tundra", "pillow"};

void expectAllSuccessful(const SyncResult& result) {
    for (const auto& scopeResult : result.scopeResults())
        EXPECT_TRUE(scopeResult.isSuccessful()) << scopeResult.toString();
}

// What a device's host holds and shows, as one comparable text: every item's id with the fields
// a forged item could change, duplicates included, and the other devices' open tabs.
std::string heldBy(EngineDevice& device) {
    const auto& data = *device.data;
    std::vector<std::string> lines;
    for (const auto& bookmark : data.bookmarks)
        lines.push_back("bookmark " + bookmark.uuid() + " " + bookmark.title() + " in " +
                        bookmark.parentFolderUuid().value_or("-"));
    for (const auto& entry : data.history)
        lines.push_back("history " + entry.uuid() + " " + entry.url());
    for (const auto& password : data.passwords)
        lines.push_back("password " + password.uuid() + " " + password.host() + " " + password.login());
    for (const auto& site : data.allowedPopupWebsites)
        lines.push_back("popup " + site.host());
    for (const auto& site : data.allowedHttpWebsites)
        lines.push_back("http " + site.host());
    for (const auto& remote : device.manager->getRemoteDevices())
        for (const auto& tab : remote.remoteTabs())
            lines.push_back("remote tab " + tab.uuid());
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

class SyncManagerHostileItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        com::kurno::sync::synchronization::testing::seedTwoDevices(a, b, kSecretPassword, "pw-Secret-8c20");

        managerA = a.createManager();
        managerB = b.createManager();
        ASSERT_EQ(managerA->enableEncryption(kKeyPhrase),
                  com::kurno::sync::encryption::EnableEncryptionResult::SUCCESS);
        expectAllSuccessful(managerA->sync(kAllScopes));
        ASSERT_EQ(managerB->verifyKeyPhrase(kKeyPhrase),
                  com::kurno::sync::encryption::KeyPhraseVerificationResult::SUCCESS);
        expectAllSuccessful(managerB->sync(kAllScopes));
        expectAllSuccessful(managerA->sync(kAllScopes));
        heldByA = heldBy(a);
        heldByB = heldBy(b);
        ASSERT_NE(heldByA.find("password pa "), std::string::npos);
        ASSERT_NE(heldByA.find("history hb "), std::string::npos);
        ASSERT_NE(heldByA.find("remote tab tb"), std::string::npos);
    }
    void TearDown() override { com::kurno::sync::client::setLogger(nullptr); }

    // The server behaves again; both devices sync twice more and still hold what they held.
    void expectBothDevicesKeepTheirData() {
        server.faults().clear();
        for (int round = 0; round < 2; ++round) {
            expectAllSuccessful(managerA->sync(kAllScopes));
            expectAllSuccessful(managerB->sync(kAllScopes));
        }
        EXPECT_EQ(heldBy(a), heldByA);
        EXPECT_EQ(heldBy(b), heldByB);
    }

    size_t warningsStartingWith(const std::string& text) const {
        const auto& events = a.logger->events();
        return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const auto& event) {
            return event.level == com::kurno::sync::client::LogLevel::WARNING &&
                   event.message.starts_with(text);
        }));
    }

    LocalSyncServer server;
    EngineDevice a{server, "device-A"};
    EngineDevice b{server, "device-B"};
    std::shared_ptr<com::kurno::sync::synchronization::SyncManager> managerA;
    std::shared_ptr<com::kurno::sync::synchronization::SyncManager> managerB;
    std::string heldByA;
    std::string heldByB;
};

TEST_F(SyncManagerHostileItemsTest, ItemsOfAnUnknownKindUnderThisDevicesIdsChangeNothingAnywhere) {
    // Every pull of every synchronizer gets a deletion of kind "zzz" under each id device A
    // holds, and one such item that is not a deletion.
    std::vector<WireItem> forged;
    for (const std::string id :
         {"ha", "hb", "pa", "pb", "fa", "ba", "pop.example", "plain.example", "tb", "AD_BLOCK_ENABLED"})
        forged.push_back({id, "zzz", "", true});
    forged.push_back({"zz-new", "zzz", "{}", false});
    server.faults().add(kPullOfForgedItems, FaultScript::kEveryCall, Fault::extraItems(forged));
    a.logger->clear();

    expectAllSuccessful(managerA->sync(kAllScopes));

    EXPECT_EQ(heldBy(a), heldByA);
    EXPECT_EQ(warningsStartingWith("Skipping a pulled item of another entity for "), 7 * forged.size());
    expectBothDevicesKeepTheirData();
}

struct CopiedPayload {
    const char* name;
    SyncScope scope;
    std::string entity;
    std::string copiedUuid;
};

void PrintTo(const CopiedPayload& copied, std::ostream* out) {
    *out << copied.name;
}

class SyncManagerCopiedPayloadTest : public SyncManagerHostileItemsTest,
                                     public ::testing::WithParamInterface<CopiedPayload> {};

// The server copies an item's stored payload (enciphered, for a password) under a new id.
TEST_P(SyncManagerCopiedPayloadTest, APayloadCopiedUnderAnotherIdChangesNothingAnywhere) {
    const CopiedPayload& copied = GetParam();
    const auto stored = server.state().items(LocalSyncServer::kProfileId, copied.entity);
    const auto original = std::find_if(stored.begin(), stored.end(),
                                       [&](const WireItem& item) { return item.uuid == copied.copiedUuid; });
    ASSERT_NE(original, stored.end());
    server.faults().add(
        kPullOfForgedItems, FaultScript::kEveryCall,
        Fault::extraItems({{"copy-of-" + copied.copiedUuid, copied.entity, original->payload}}));
    a.logger->clear();
    kurno::testing::StdoutCapture printed;

    expectAllSuccessful(managerA->sync({copied.scope}));

    EXPECT_EQ(heldBy(a), heldByA);
    EXPECT_EQ(warningsStartingWith("Skipping a pulled item whose payload names another id for "), 1u);
    EXPECT_FALSE(a.logger->anyMessageContains(kSecretPassword));
    EXPECT_EQ(printed.text().find(kSecretPassword), std::string::npos);
    expectBothDevicesKeepTheirData();
}

INSTANTIATE_TEST_SUITE_P(EncipheredAndPlain, SyncManagerCopiedPayloadTest,
                         ::testing::Values(CopiedPayload{"EncipheredPassword", SyncScope::PASSWORDS,
                                                         "password", "pa"},
                                           CopiedPayload{"History", SyncScope::HISTORY, "history", "ha"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
