#include "sync/synchronization/settings/settings_synchronizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "sync/client/log.h"
#include "sync/synchronization/impl/synchronizers_test_support.h"
#include "testing/host/recording_logger.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::entity::Setting;
using data::entity::SettingType;
using data::settings::FontSize;
using data::settings::SettingKey;
using ::kurno::testing::server::Fault;
using ::testing::ElementsAre;
using testing::LocalSyncServer;
using testing::SyncDevice;
using ::testing::UnorderedElementsAre;
using testing::WireItem;

WireItem wireSetting(const std::string& key, SettingType type, const std::string& value) {
    return {key, data::EntityTypeName::SETTING, data::adapter::toJsonString(Setting(key, type, value))};
}

class SettingsSynchronizerTest : public ::testing::Test {
protected:
    void SetUp() override { client::setLogger(logger); }
    void TearDown() override { client::setLogger(nullptr); }

    std::vector<std::string> pendingKeys() const {
        return testing::uuidsOfRows(device.pendingSettings()->getAll());
    }

    LocalSyncServer server;
    SyncDevice device{server, "device-A"};
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
};

// Both sides changed FONT_SIZE: the server's value is applied and the local one neither pushed
// nor kept; AD_BLOCK_ENABLED goes up exactly as stored, never as a deletion.
TEST_F(SettingsSynchronizerTest, TheServersValueWinsOnAKeyBothSidesChanged) {
    device.settings->values.adBlockEnabled = true;
    device.pendingSettings()->insert(SettingKey::AD_BLOCK_ENABLED);
    device.pendingSettings()->insert(SettingKey::FONT_SIZE);
    std::string storedAdBlock;
    for (const auto& row : device.pendingSettings()->getAll())
        if (row.uuid() == "AD_BLOCK_ENABLED") storedAdBlock = row.payload();
    server.state().appendItems(LocalSyncServer::kProfileId,
                               {wireSetting("FONT_SIZE", SettingType::StringType, "LARGE")});

    ASSERT_TRUE(device.settingsSynchronizer()->performSync());

    EXPECT_EQ(device.settings->values.fontSize, FontSize::LARGE);
    const auto onServer = server.state().items(LocalSyncServer::kProfileId, "setting");
    ASSERT_EQ(onServer.size(), 2u);
    EXPECT_EQ(onServer[1].uuid, "AD_BLOCK_ENABLED");
    EXPECT_EQ(onServer[1].payload, storedAdBlock);
    EXPECT_FALSE(onServer[1].isDeleted);
    EXPECT_TRUE(pendingKeys().empty());
    EXPECT_EQ(device.offsets()->settingsOffset(), "g0p2");
}

// A reply with an item of another entity, a deleted item, a value that does not parse and a good
// one: only the good one is applied, the bad value logs its ERROR line, and the run completes.
TEST_F(SettingsSynchronizerTest, SettingsThatCannotBeAppliedAreSkippedAndTheRunCompletes) {
    const auto item = [](const std::string& uuid, const std::string& entity, const std::string& payload,
                         bool isDeleted) {
        return nlohmann::ordered_json{
            {"uuid", uuid}, {"entity", entity}, {"payload", payload}, {"is_deleted", isDeleted}};
    };
    const auto payload = [](const std::string& key, SettingType type, const std::string& value) {
        return data::adapter::toJsonString(Setting(key, type, value));
    };
    const nlohmann::ordered_json reply{
        {"response",
         {item("DO_NOT_TRACK_ENABLED", "history",
               payload("DO_NOT_TRACK_ENABLED", SettingType::BoolType, "true"), false),
          item("FONT_SIZE", "setting", "", true),
          item("FONT_SIZE", "setting", payload("FONT_SIZE", SettingType::StringType, "HUGE"), false),
          item("AD_BLOCK_ENABLED", "setting", payload("AD_BLOCK_ENABLED", SettingType::BoolType, "true"),
               false)}},
        {"error", nullptr},
        {"offset", "g0p4"},
        {"has_more", false}};
    server.faults().add("/profile_sync_get", 1, Fault::rawReply(reply.dump()));

    ASSERT_TRUE(device.settingsSynchronizer()->performSync());

    EXPECT_TRUE(device.settings->values.adBlockEnabled);
    EXPECT_EQ(device.settings->setterCalls("doNotTrackEnabled"), 0);
    EXPECT_EQ(device.settings->setterCalls("fontSize"), 0);
    std::vector<std::string> errors;
    for (const auto& event : logger->events())
        if (event.level == client::LogLevel::ERROR) errors.push_back(event.message);
    EXPECT_THAT(errors, ElementsAre("Cannot parse font size: value=[HUGE]."));
    EXPECT_EQ(logger->messages().back(), "Synchronization completed!");
    EXPECT_EQ(device.offsets()->settingsOffset(), "g0p4");
}

// A failure of the host's settings ends the run: what was applied before it stays applied,
// and every pending change stays for the next run.
TEST_F(SettingsSynchronizerTest, AFailingSettingsSetterEndsTheRunWithThePendingChangesKept) {
    device.pendingSettings()->insert(SettingKey::DO_NOT_TRACK_ENABLED);
    device.pendingSettings()->insert(SettingKey::FONT_SIZE);
    server.state().appendItems(LocalSyncServer::kProfileId,
                               {wireSetting("AD_BLOCK_ENABLED", SettingType::BoolType, "true"),
                                wireSetting("FONT_SIZE", SettingType::StringType, "SMALL")});
    device.settings->failSetter("fontSize");

    EXPECT_THROW(device.settingsSynchronizer()->performSync(), ::kurno::testing::InjectedSettingsFailure);

    EXPECT_TRUE(device.settings->values.adBlockEnabled);
    EXPECT_THAT(pendingKeys(), UnorderedElementsAre("DO_NOT_TRACK_ENABLED", "FONT_SIZE"));
    EXPECT_EQ(device.offsets()->settingsOffset(), std::nullopt);
    EXPECT_TRUE(server.journal().bodies("/profile_sync_post").empty());
}

// A push whose reply is lost has still reached the server, so the next run pulls the value back
// from the old offset. Changed since, the setting keeps its newer value, which goes up instead of
// being overridden by the echo of the device's own older one.
TEST_F(SettingsSynchronizerTest, ASettingChangedAfterItsPushLostTheReplyKeepsItsNewerValue) {
    device.settings->values.adBlockEnabled = true;
    device.pendingSettings()->insert(SettingKey::AD_BLOCK_ENABLED);
    server.faults().add(::kurno::testing::server::kPushPath, 1, Fault::truncatedReply(5));
    ASSERT_FALSE(device.settingsSynchronizer()->performSync());
    server.faults().clear();

    device.settings->values.adBlockEnabled = false;
    device.pendingSettings()->insert(SettingKey::AD_BLOCK_ENABLED);
    ASSERT_TRUE(device.settingsSynchronizer()->performSync());

    EXPECT_FALSE(device.settings->values.adBlockEnabled);
    const auto onServer = server.state().items(LocalSyncServer::kProfileId, "setting");
    ASSERT_EQ(onServer.size(), 2u);
    EXPECT_EQ(onServer[1].payload,
              data::adapter::toJsonString(Setting("AD_BLOCK_ENABLED", SettingType::BoolType, "false")));
    EXPECT_TRUE(pendingKeys().empty());
}

// The user picks a font size while the run writes the pulled settings, before it reaches the
// pulled font size: the user's choice stays on the host, and the next run makes it the server's.
TEST_F(SettingsSynchronizerTest, ASettingTheUserChangesWhileTheRunWritesOthersKeepsTheUsersValue) {
    server.state().appendItems(LocalSyncServer::kProfileId,
                               {wireSetting("AD_BLOCK_ENABLED", SettingType::BoolType, "true"),
                                wireSetting("FONT_SIZE", SettingType::StringType, "LARGE")});
    bool changed = false;
    device.settings->afterWrite = [&] {
        if (changed) return;
        changed = true;
        device.settings->values.fontSize = FontSize::SMALL;
        device.pendingSettings()->insert(SettingKey::FONT_SIZE);
    };

    ASSERT_TRUE(device.settingsSynchronizer()->performSync());
    device.settings->afterWrite = nullptr;
    EXPECT_TRUE(device.settings->values.adBlockEnabled);
    EXPECT_EQ(device.settings->values.fontSize, FontSize::SMALL);
    EXPECT_THAT(pendingKeys(), ElementsAre("FONT_SIZE"));

    ASSERT_TRUE(device.settingsSynchronizer()->performSync());
    EXPECT_EQ(device.settings->values.fontSize, FontSize::SMALL);
    const auto onServer = server.state().items(LocalSyncServer::kProfileId, "setting");
    ASSERT_EQ(onServer.size(), 3u);
    EXPECT_EQ(onServer.back().payload,
              data::adapter::toJsonString(Setting("FONT_SIZE", SettingType::StringType, "SMALL")));
    EXPECT_TRUE(pendingKeys().empty());
}

// The user had turned ad blocking on; the server holds it off, once or from two devices. The run
// writes the server's value, and right after the first write the user turns it on again: the
// report rewrites the pending row with what the run read. That is a newer choice than the pull,
// so no later write of the run overrides it, the clean-up keeps it, and the next run makes it the
// server's.
class SettingTakenBackAfterItsWriteTest : public SettingsSynchronizerTest,
                                          public ::testing::WithParamInterface<int> {};

TEST_P(SettingTakenBackAfterItsWriteTest, StaysOnTheHostAndBecomesTheServers) {
    const int pulledValues = GetParam();
    device.settings->values.adBlockEnabled = true;
    device.pendingSettings()->insert(SettingKey::AD_BLOCK_ENABLED);
    for (int each = 0; each < pulledValues; ++each)
        server.state().appendItems(LocalSyncServer::kProfileId,
                                   {wireSetting("AD_BLOCK_ENABLED", SettingType::BoolType, "false")});
    bool takenBack = false;
    device.settings->afterWrite = [&] {
        if (takenBack) return;
        takenBack = true;
        device.settings->values.adBlockEnabled = true;
        device.pendingSettings()->insert(SettingKey::AD_BLOCK_ENABLED);
    };

    ASSERT_TRUE(device.settingsSynchronizer()->performSync());
    device.settings->afterWrite = nullptr;
    ASSERT_TRUE(takenBack);
    EXPECT_TRUE(device.settings->values.adBlockEnabled);
    EXPECT_THAT(pendingKeys(), ElementsAre("AD_BLOCK_ENABLED"));

    ASSERT_TRUE(device.settingsSynchronizer()->performSync());
    EXPECT_TRUE(device.settings->values.adBlockEnabled);
    const auto onServer = server.state().items(LocalSyncServer::kProfileId, "setting");
    ASSERT_FALSE(onServer.empty());
    EXPECT_EQ(onServer.back().payload,
              data::adapter::toJsonString(Setting("AD_BLOCK_ENABLED", SettingType::BoolType, "true")));
    EXPECT_TRUE(pendingKeys().empty());
}

INSTANTIATE_TEST_SUITE_P(PulledValues, SettingTakenBackAfterItsWriteTest, ::testing::Values(1, 2),
                         [](const auto& each) { return std::to_string(each.param) + "Pulled"; });

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
