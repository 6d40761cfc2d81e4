/*
 * Checks that each SyncTrigger constant keeps a fixed ordinal and name through the enum helpers
 * and through its enum constant's toString, and that the table lists every constant. A second test
 * installs a recording listener on the current thread. It shows that another thread sees no
 * listener, while a call through the installed one reaches the recorder. The listener is cleared
 * at the end, so later tests on the thread start with none.
 */
#include "sync/synchronization/triggers/sync_trigger.h"

#include <thread>

#include <gtest/gtest.h>

#include "sync/data/model/enum_constant.h"
#include "sync/synchronization/triggers/sync_trigger_listener.h"

namespace {

using com::kurno::sync::triggers::SyncTrigger;
using com::kurno::sync::util::enumName;
using com::kurno::sync::util::enumOrdinal;

// Hosts pass triggers by ordinal and read them by name: the whole table is the contract.
TEST(SyncTriggerTest, EveryTriggerHasItsOrdinalAndItsName) {
    const struct {
        SyncTrigger trigger;
        int32_t ordinal;
        const char* name;
    } table[] = {
        {SyncTrigger::SESSION_START, 0, "SESSION_START"},
        {SyncTrigger::TABS_MANAGER_SHOWN, 1, "TABS_MANAGER_SHOWN"},
        {SyncTrigger::HISTORY_SCREEN_SHOWN, 2, "HISTORY_SCREEN_SHOWN"},
        {SyncTrigger::HISTORY_SCREEN_CLOSED, 3, "HISTORY_SCREEN_CLOSED"},
        {SyncTrigger::HISTORY_DELETED, 4, "HISTORY_DELETED"},
        {SyncTrigger::SETTINGS_SCREEN_SHOWN, 5, "SETTINGS_SCREEN_SHOWN"},
        {SyncTrigger::SETTINGS_SCREEN_CLOSED, 6, "SETTINGS_SCREEN_CLOSED"},
        {SyncTrigger::BOOKMARKS_SCREEN_SHOWN, 7, "BOOKMARKS_SCREEN_SHOWN"},
        {SyncTrigger::BOOKMARKS_CHANGED, 8, "BOOKMARKS_CHANGED"},
        {SyncTrigger::PASSWORDS_CHANGED, 9, "PASSWORDS_CHANGED"},
        {SyncTrigger::PERIODIC_SYNC, 10, "PERIODIC_SYNC"},
        {SyncTrigger::PROFILE_SETTINGS_SCREEN_CLOSED, 11, "PROFILE_SETTINGS_SCREEN_CLOSED"},
        {SyncTrigger::PASSWORD_MANAGER_SETTINGS_SCREEN_CLOSED, 12, "PASSWORD_MANAGER_SETTINGS_SCREEN_CLOSED"},
        {SyncTrigger::EMAIL_VERIFIED, 13, "EMAIL_VERIFIED"},
        {SyncTrigger::ENCRYPTION_KEY_CHANGED, 14, "ENCRYPTION_KEY_CHANGED"},
    };
    // The count check comes first and stops the test on a mismatch, so a constant added to the
    // enumeration without a row here fails even when every listed row still matches.
    ASSERT_EQ(com::kurno::sync::util::enumCount<SyncTrigger>(), std::size(table));
    for (const auto& row : table) {
        EXPECT_EQ(enumOrdinal(row.trigger), row.ordinal) << row.name;
        EXPECT_EQ(enumName(row.trigger), row.name) << row.ordinal;
        EXPECT_EQ(com::kurno::sync::util::enumConstant(row.trigger)->toString(), row.name);
    }
}

// Keeps every trigger in arrival order, so the test can compare the whole sequence, not just the
// last call.
struct Recorder final : com::kurno::sync::triggers::SyncTriggerListener {
    std::vector<SyncTrigger> received;
    void requestSync(SyncTrigger trigger) override { received.push_back(trigger); }
};

TEST(SyncTriggerTest, TheListenerBelongsToItsThread) {
    // The test expects this thread to start with no listener, which the reset at its end keeps
    // true for the tests after it.
    EXPECT_EQ(com::kurno::sync::triggers::syncTriggerListener(), nullptr);
    auto recorder = std::make_shared<Recorder>();
    com::kurno::sync::triggers::setSyncTriggerListener(recorder);
    bool emptyElsewhere = false;
    // The flag is written on the other thread and read only after join, which orders the write
    // before the read.
    std::thread([&] {
        emptyElsewhere = com::kurno::sync::triggers::syncTriggerListener() == nullptr;
    }).join();
    EXPECT_TRUE(emptyElsewhere);
    com::kurno::sync::triggers::syncTriggerListener()->requestSync(SyncTrigger::HISTORY_DELETED);
    EXPECT_EQ(recorder->received, std::vector<SyncTrigger>{SyncTrigger::HISTORY_DELETED});
    // Cleared so that later tests on this thread find no listener, as this test's first check
    // expects.
    com::kurno::sync::triggers::setSyncTriggerListener(nullptr);
}

}  // namespace
