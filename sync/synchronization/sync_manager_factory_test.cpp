/*
 * Drives SyncManagerFactory through an EngineDevice wired to a LocalSyncServer. The tests cover
 * the first import on a fresh database and its log order, skipping the import once the setup flag
 * is set, and a partial import when the host fails part way. They also check that two managers of
 * one factory are independent and that the installed logger is bound to the building thread.
 */
#include "sync/synchronization/sync_manager_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "sync/client/log.h"
#include "sync/store/repository/history/history_repository.h"
#include "sync/synchronization/engine_test_support.h"

namespace {

using com::kurno::sync::client::LogLevel;
using com::kurno::sync::data::entity::AllowedPopupWebsite;
using com::kurno::sync::data::entity::History;
using com::kurno::sync::data::entity::Tab;
using com::kurno::sync::data::synchronization::SyncScope;
using com::kurno::sync::synchronization::SyncManager;
using com::kurno::sync::synchronization::testing::EngineDevice;
using com::kurno::sync::synchronization::testing::LocalSyncServer;
using ::testing::ElementsAre;

class SyncManagerFactoryTest : public ::testing::Test {
protected:
    // The host has one history entry, one tab and one pop-up site. The fresh-database test expects
    // exactly one queued history row from this.
    void SetUp() override {
        device.data->history = {History("h1", "Example", "https://example.com/", 1000)};
        device.data->tabs = {Tab("t1", "Tab", "https://tab.example/", "device-A", "Desktop", 0)};
        device.data->allowedPopupWebsites = {AllowedPopupWebsite("pop.example")};
    }
    // The logger is installed per thread and outlives the fixture, so it is cleared here.
    // Otherwise later tests on this thread would log into this test's destroyed device logger.
    void TearDown() override { com::kurno::sync::client::setLogger(nullptr); }

    // This reads the engine's own history table directly, so it counts what the import queued, not
    // what the host holds.
    size_t queuedHistory() const {
        return com::kurno::sync::data::repository::history::HistoryRepository(
                   device.syncDatabase->historyQueries())
            .getAll()
            .size();
    }

    LocalSyncServer server;
    EngineDevice device{server, "device-A"};
};

TEST_F(SyncManagerFactoryTest, FreshDatabaseImportsEveryScopeInOrderThenSetsTheFlag) {
    const auto manager = device.createManager();

    EXPECT_THAT(device.logger->messages(),
                ElementsAre("Performing initial setup...", "Inserting history...", "Inserting settings...",
                            "Inserting allowed popup websites...", "Inserting allowed http websites...",
                            "Inserting tabs..."));
    EXPECT_TRUE(device.sdkSettings().isInitialSetupCompleted());
    EXPECT_EQ(queuedHistory(), 1u);
    std::vector<SyncScope> scopes;
    for (const auto& [scope, dataManager] : manager->references().dataManagers) {
        scopes.push_back(scope);
        EXPECT_EQ(dataManager->scope(), scope);
    }
    EXPECT_THAT(scopes, ElementsAre(SyncScope::BOOKMARKS, SyncScope::HISTORY, SyncScope::PASSWORDS,
                                    SyncScope::SETTINGS, SyncScope::TABS));
}

TEST_F(SyncManagerFactoryTest, DatabaseAlreadySetUpImportsNothing) {
    device.sdkSettings().setIsInitialSetupCompleted(true);

    device.createManager();

    EXPECT_FALSE(device.logger->saw(LogLevel::INFO, "Performing initial setup..."));
    EXPECT_TRUE(device.data->historyLimits().empty());
    EXPECT_TRUE(device.data->tabsLimits().empty());
    EXPECT_EQ(device.data->allowedWebsitesCalls(), 0);
    EXPECT_EQ(queuedHistory(), 0u);
}

// With the pop-up sites failing, history is imported before the failure, but tabs are not reached.
// The flag stays unset, and the last logged event is the error with its exception text.
TEST_F(SyncManagerFactoryTest, ImportFailingPartWayKeepsWhatWasImportedAndStillAnswersAManager) {
    device.dataProvider->failPopupWebsites = true;

    const auto manager = device.createManager();

    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(device.sdkSettings().isInitialSetupCompleted());
    EXPECT_EQ(queuedHistory(), 1u);
    EXPECT_TRUE(device.data->tabsLimits().empty());
    EXPECT_TRUE(manager->initialSetupPending());
    ASSERT_FALSE(device.logger->events().empty());
    EXPECT_EQ(device.logger->events().back().level, LogLevel::ERROR);
    EXPECT_EQ(device.logger->events().back().message.rfind(
                  "Initial setup failed with exception [std::runtime_error: the host's pop-up sites are not "
                  "readable], "
                  "stacktrace=[",
                  0),
              0u);
}

// The second manager imports nothing because the first already set the completion flag.
// historyLimits therefore holds a single request, 10000, from the first import only.
TEST_F(SyncManagerFactoryTest, TwoManagersOfOneFactoryShareOnlyItsValuesAndImportOnce) {
    const auto factory = device.factory();

    const auto first = factory.createSyncManager();
    const auto second = factory.createSyncManager();

    ASSERT_NE(first, second);
    const auto& a = first->references();
    const auto& b = second->references();
    EXPECT_EQ(a.database, b.database);
    EXPECT_EQ(a.dataProvider, b.dataProvider);
    EXPECT_NE(a.profileApiClient, b.profileApiClient);
    EXPECT_NE(a.sdkSettingsRepository, b.sdkSettingsRepository);
    EXPECT_NE(a.syncActionsReceiver, b.syncActionsReceiver);
    EXPECT_NE(a.encryptionManager, b.encryptionManager);
    EXPECT_NE(*a.dataManagers.find(SyncScope::HISTORY), *b.dataManagers.find(SyncScope::HISTORY));
    EXPECT_THAT(device.data->historyLimits(), ElementsAre(10000));
}

// Only the line logged on the building thread arrives. The thread spawned afterwards has no logger
// installed.
TEST_F(SyncManagerFactoryTest, TheFactorysLoggerReceivesTheBuildingThreadsLines) {
    device.createManager();
    device.logger->clear();

    com::kurno::sync::client::logWarning("on the building thread");
    std::thread([] { com::kurno::sync::client::logWarning("on another thread"); }).join();

    EXPECT_THAT(device.logger->messages(), ElementsAre("on the building thread"));
}

}  // namespace
