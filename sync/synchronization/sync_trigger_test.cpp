/*
 * Checks that the SyncTrigger descriptor gives fifteen constants with declaration-order ordinals
 * and their own names. It also checks that the trigger listener is per-thread: one set on the test
 * thread is invisible to a new thread and receives the calls made on its own thread.
 */
#include "sync/synchronization/sync_trigger.h"

#include <thread>

#include <gtest/gtest.h>

#include "sync/synchronization/sync_trigger_listener.h"

namespace {

using com::kurno::sync::triggers::SyncTrigger;
using com::kurno::sync::util::enumName;
using com::kurno::sync::util::enumOrdinal;

TEST(SyncTriggerTest, ConstantsHaveTheirOrdinalsAndNames) {
    // Ordinals count from zero in declaration order, so HISTORY_DELETED, the fifth constant, is 4
    // and the last is 14.
    EXPECT_EQ(com::kurno::sync::util::enumCount<SyncTrigger>(), 15u);
    EXPECT_EQ(enumOrdinal(SyncTrigger::HISTORY_DELETED), 4);
    EXPECT_EQ(enumOrdinal(SyncTrigger::ENCRYPTION_KEY_CHANGED), 14);
    EXPECT_EQ(enumName(SyncTrigger::PASSWORD_MANAGER_SETTINGS_SCREEN_CLOSED),
              "PASSWORD_MANAGER_SETTINGS_SCREEN_CLOSED");
    EXPECT_EQ(enumName(SyncTrigger::SESSION_START), "SESSION_START");
}

// Records every trigger it receives, in the order received.
struct Recorder final : com::kurno::sync::triggers::SyncTriggerListener {
    std::vector<SyncTrigger> received;
    void requestSync(SyncTrigger trigger) override { received.push_back(trigger); }
};

TEST(SyncTriggerTest, TheListenerBelongsToItsThread) {
    EXPECT_EQ(com::kurno::sync::triggers::syncTriggerListener(), nullptr);
    auto recorder = std::make_shared<Recorder>();
    com::kurno::sync::triggers::setSyncTriggerListener(recorder);
    bool emptyElsewhere = false;
    // A new thread's thread_local slot starts empty, whatever the test thread set.
    std::thread([&] {
        emptyElsewhere = com::kurno::sync::triggers::syncTriggerListener() == nullptr;
    }).join();
    EXPECT_TRUE(emptyElsewhere);
    com::kurno::sync::triggers::syncTriggerListener()->requestSync(SyncTrigger::HISTORY_DELETED);
    EXPECT_EQ(recorder->received, std::vector<SyncTrigger>{SyncTrigger::HISTORY_DELETED});
    // Clears this thread's listener so later tests on the same thread start with none.
    com::kurno::sync::triggers::setSyncTriggerListener(nullptr);
}

}  // namespace
