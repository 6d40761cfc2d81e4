// A browser killed while a sync stores what it got: whatever moment the kill lands on, the device
// reopens with one whole state, the one from before the run's writes or the one after them, each
// with its own offset, never a snapshot cut short or a snapshot beside another run's offset. The
// time up to which the host has seen the server's passwords and the versions both sides then hold
// are written before the host applies them, so that a password received just before a kill and
// deleted next, on either side, stays deleted.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_result.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/platform/time.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "testing/host/profile_seed.h"
#include "testing/server/local_sync_server.h"
#include "testing/simulation/device_process.h"
#include "testing/simulation/simulated_device.h"

#ifndef KURNO_SIMULATION_DEVICE_PROGRAM
#error "KURNO_SIMULATION_DEVICE_PROGRAM names the device program (testing/simulation/device_main.cpp)"
#endif

namespace com::kurno::sync::synchronization {
namespace {

using data::synchronization::SyncScope;
using ::kurno::testing::ProfileSizes;
using ::kurno::testing::server::LocalSyncServer;
using ::kurno::testing::simulation::CrashPlan;
using ::kurno::testing::simulation::ServerAccess;
using ::kurno::testing::simulation::SimulatedDevice;

// More than one of the 500-row pieces that lists are written in, so that a snapshot written
// piece by piece can be cut between two of them.
constexpr size_t kOwnItems = 600;
constexpr size_t kOtherDeviceItems = 100;
// Passwords this device adds before the run: pushed by it, so that it keeps an interim snapshot
// once the host has applied the pulled ones.
constexpr size_t kNewLocalPasswords = 10;

const std::string kPasswordRow = "REPLACE INTO SynchedPasswordEntity";
const std::string kBookmarkRow = "REPLACE INTO SynchedBookmarkEntity";
const std::string kOffset = "REPLACE INTO offset";

bool succeeded(const data::synchronization::SyncResult& result) {
    return std::all_of(result.scopeResults().begin(), result.scopeResults().end(),
                       [](const auto& scope) { return scope.isSuccessful(); });
}

int64_t realTimeMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What a device keeps of one entity's sync besides the host's own data.
struct StoredState {
    std::vector<std::string> snapshot;  // rows as uuid|payload|deleted, sorted
    std::optional<std::string> offset;
    int64_t syncTimeMs = 0;
    // Passwords only: the moment of the interim snapshot kept once the host has applied a run.
    int64_t appliedTimeMs = 0;

    std::set<std::string> snapshotUuids() const {
        std::set<std::string> uuids;
        for (const auto& row : snapshot)
            uuids.insert(row.substr(0, row.find('|')));
        return uuids;
    }
    bool operator==(const StoredState&) const = default;
    friend void PrintTo(const StoredState& state, std::ostream* out) {
        *out << state.snapshot.size() << " snapshot rows, offset " << state.offset.value_or("none")
             << ", sync time " << state.syncTimeMs << ", applied time " << state.appliedTimeMs;
    }
};

template <class Row>
std::vector<std::string> rowsOf(const std::vector<Row>& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows)
        texts.push_back(row.uuid() + "|" + row.payload() + "|" + (row.isDeleted() ? "1" : "0"));
    std::sort(texts.begin(), texts.end());
    return texts;
}

StoredState storedState(const SimulatedDevice& device, SyncScope scope) {
    auto& database = *device.database();
    const data::repository::internal::OffsetRepository offsets(database.offsetQueries());
    const data::repository::internal::SdkSettingsRepository settings(database.syncManagerSettingsQueries());
    if (scope == SyncScope::PASSWORDS) {
        return {rowsOf(database.synchedPasswordEntityQueries().getAll().executeAsList()),
                offsets.passwordsOffset(), settings.latestPasswordsSyncTimeMs(),
                settings.latestPasswordsAppliedTimeMs()};
    }
    return {rowsOf(database.synchedBookmarkEntityQueries().getAll().executeAsList()),
            offsets.bookmarksOffset(), settings.latestBookmarksSyncTimeMs(), 0};
}

std::set<std::string> hostUuids(const SimulatedDevice& device, SyncScope scope) {
    std::set<std::string> uuids;
    if (scope == SyncScope::PASSWORDS) {
        for (const auto& password : device.data->passwords)
            uuids.insert(password.uuid());
    } else {
        for (const auto& bookmark : device.data->bookmarks)
            uuids.insert(bookmark.uuid());
    }
    return uuids;
}

// Which whole state the device is to reopen with.
enum class Landed {
    BeforeTheRun,  // the run's writes were all undone: old snapshot, old offset, old times
    // as BeforeTheRun, and the host had not applied the pulled versions yet: the interim snapshot
    // and the time up to which the host has seen the server's versions are kept before it does
    BeforeTheHostApplied,
    HostApplied,  // the interim snapshot of what the host holds, with the old offset
    AfterTheRun,  // the new snapshot with the new offset
};

struct KillCase {
    const char* name;
    SyncScope scope;
    std::string statement;  // empty: the run is not killed
    int occurrence;
    Landed landed;

    friend void PrintTo(const KillCase& kill, std::ostream* out) { *out << kill.name; }
};

// A snapshot is written only where it changes: the interim password snapshot gains the other
// device's passwords, the final one this device's new ones, and the bookmark snapshot the other
// device's bookmarks and the folders both trees hold. Each kill lands half way through one.
constexpr int kInterimRows = static_cast<int>(kOtherDeviceItems);
constexpr int kHalfOfTheOtherDevice = static_cast<int>(kOtherDeviceItems / 2);

std::vector<KillCase> killCases() {
    return {
        {"PasswordsInTheInterimSnapshot", SyncScope::PASSWORDS, kPasswordRow, kHalfOfTheOtherDevice,
         Landed::BeforeTheHostApplied},
        {"PasswordsInTheFinalSnapshot", SyncScope::PASSWORDS, kPasswordRow,
         kInterimRows + static_cast<int>(kNewLocalPasswords / 2), Landed::HostApplied},
        {"PasswordsBeforeTheOffset", SyncScope::PASSWORDS, kOffset, 1, Landed::HostApplied},
        {"PasswordsNotKilled", SyncScope::PASSWORDS, "", 0, Landed::AfterTheRun},
        {"BookmarksInTheSnapshot", SyncScope::BOOKMARKS, kBookmarkRow, kHalfOfTheOtherDevice,
         Landed::BeforeTheRun},
        {"BookmarksBeforeTheOffset", SyncScope::BOOKMARKS, kOffset, 1, Landed::BeforeTheRun},
        {"BookmarksNotKilled", SyncScope::BOOKMARKS, "", 0, Landed::AfterTheRun},
    };
}

// A device program killed on plan, against the reference server, on the real clock.
class KilledDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Time::instance()->setTimeSource(realTimeMs); }
    void TearDown() override { platform::Time::instance()->setTimeSource({}); }

    ServerAccess access() const {
        return {server.baseUrl(), server.certificate().certificateFile(), LocalSyncServer::shortTimeouts()};
    }

    // A device whose host holds a profile seeded from seed with `items` bookmarks and passwords.
    void seed(SimulatedDevice& device, uint64_t seedValue, size_t items) const {
        ProfileSizes sizes;
        sizes.bookmarks = items;
        sizes.folders = 5;
        sizes.history = 0;
        sizes.passwords = items;
        sizes.tabs = 0;
        sizes.allowedPopupWebsites = 0;
        sizes.allowedHttpWebsites = 0;
        ::kurno::testing::installProfile(
            ::kurno::testing::seedProfile(sizes, seedValue, {device.id(), "Browser " + device.id()},
                                          realTimeMs()),
            *device.data, *device.settings);
    }

    static void addLocalPasswords(SimulatedDevice& device) {
        for (size_t i = 0; i < kNewLocalPasswords; ++i)
            device.data->passwords.emplace_back("new-local-" + std::to_string(i),
                                                "new" + std::to_string(i) + ".example", "user",
                                                "pw-" + std::to_string(i), realTimeMs());
    }

    LocalSyncServer server;
};

class EntitySynchronizerCrashTest : public KilledDeviceTest,
                                    public ::testing::WithParamInterface<KillCase> {};

TEST_P(EntitySynchronizerCrashTest, AKilledRunLeavesOneWholeStateWithItsOffset) {
    const KillCase& kill = GetParam();
    SimulatedDevice device(access(), "device-A");
    seed(device, 1, kOwnItems);
    device.open();
    ASSERT_TRUE(succeeded(device.engine().sync({kill.scope})));

    {
        SimulatedDevice other(access(), "device-B");
        seed(other, 2, kOtherDeviceItems);
        other.open();
        ASSERT_TRUE(succeeded(other.engine().sync({kill.scope})));
    }
    if (kill.scope == SyncScope::PASSWORDS) addLocalPasswords(device);
    const StoredState before = storedState(device, kill.scope);
    ASSERT_GE(before.snapshot.size(), kOwnItems);

    CrashPlan plan;
    if (!kill.statement.empty()) {
        plan.moment = CrashPlan::Moment::Statement;
        plan.statement = kill.statement;
        plan.occurrence = kill.occurrence;
    }
    const auto outcome = ::kurno::testing::simulation::syncInDeviceProcess(device, server, {kill.scope}, plan,
                                                                           KURNO_SIMULATION_DEVICE_PROGRAM);
    ASSERT_TRUE(outcome.problem.empty()) << outcome.problem;
    ASSERT_EQ(outcome.killed, !kill.statement.empty()) << plan.describe();
    if (!outcome.killed) {
        ASSERT_EQ(outcome.exitStatus, 0);
    }

    // The host applied the other device's items before any kill but one before the apply.
    std::set<std::string> held = hostUuids(device, kill.scope);
    const StoredState after = storedState(device, kill.scope);
    if (kill.landed == Landed::BeforeTheHostApplied) {
        EXPECT_EQ(held.size(), kOwnItems + kNewLocalPasswords);
        EXPECT_EQ(after, before);
        return;
    }
    ASSERT_GE(held.size(), kOwnItems + kOtherDeviceItems);

    switch (kill.landed) {
        case Landed::BeforeTheRun:
        case Landed::BeforeTheHostApplied:
            EXPECT_EQ(after, before);
            break;
        case Landed::HostApplied:
            for (size_t i = 0; i < kNewLocalPasswords; ++i)
                held.erase("new-local-" + std::to_string(i));
            EXPECT_EQ(after.snapshotUuids(), held);
            EXPECT_EQ(after.offset, before.offset);
            EXPECT_EQ(after.syncTimeMs, before.syncTimeMs);
            EXPECT_GT(after.appliedTimeMs, before.appliedTimeMs);
            break;
        case Landed::AfterTheRun:
            EXPECT_EQ(after.snapshotUuids(), held);
            EXPECT_NE(after.offset, before.offset);
            EXPECT_GT(after.syncTimeMs, before.syncTimeMs);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, EntitySynchronizerCrashTest, ::testing::ValuesIn(killCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

const std::string kFromTheOther = "bbbbbbbb-0000-4000-8000-00000000000b";
const std::string kFromThisDevice = "aaaaaaaa-0000-4000-8000-00000000000a";

void addPassword(SimulatedDevice& device, const std::string& uuid) {
    device.data->passwords.emplace_back(uuid, uuid.substr(0, 8) + ".example", "user", "pw-" + uuid,
                                        realTimeMs());
}

bool holdsPassword(const SimulatedDevice& device, const std::string& uuid) {
    return std::ranges::any_of(device.data->passwords,
                               [&](const auto& password) { return password.uuid() == uuid; });
}

// The device program's calls to its host in a password run that changes the host: the merge's
// read, the read right before the apply, then the apply, counted as it begins and again once the
// host has stored its changes.
constexpr int kApplyPasswordsStoredCall = 4;

enum class Deleter { ItsUser, TheOtherDevice };

struct ReceivedCase {
    const char* name;
    bool killed;   // right after the host applied, or the run ends
    bool pushing;  // this device also has a password of its own to push in that run
    Deleter deleter;

    friend void PrintTo(const ReceivedCase& run, std::ostream* out) { *out << run.name; }
};

class PasswordReceivedBeforeAKillTest : public KilledDeviceTest,
                                        public ::testing::WithParamInterface<ReceivedCase> {};

// The other device's new password reaches this device's host in a run killed right after the host
// stored it, inside the host's apply call, or in a run that ends. Its user or the other device then
// deletes the password: the deletion reaches both devices either way, and nothing else is lost.
TEST_P(PasswordReceivedBeforeAKillTest, StaysDeletedWhicheverSideDeletesIt) {
    const ReceivedCase& run = GetParam();
    SimulatedDevice device(access(), "device-A");
    SimulatedDevice other(access(), "device-B");
    device.open();
    other.open();
    ASSERT_TRUE(succeeded(device.engine().sync({SyncScope::PASSWORDS})));
    addPassword(other, kFromTheOther);
    ASSERT_TRUE(succeeded(other.engine().sync({SyncScope::PASSWORDS})));

    if (run.pushing) addPassword(device, kFromThisDevice);
    CrashPlan plan;
    plan.hostCall = run.killed ? kApplyPasswordsStoredCall : 0;
    const auto outcome = ::kurno::testing::simulation::syncInDeviceProcess(
        device, server, {SyncScope::PASSWORDS}, plan, KURNO_SIMULATION_DEVICE_PROGRAM);
    ASSERT_TRUE(outcome.problem.empty()) << outcome.problem;
    ASSERT_EQ(outcome.killed, run.killed) << plan.describe();
    ASSERT_TRUE(holdsPassword(device, kFromTheOther));

    SimulatedDevice& deleting = run.deleter == Deleter::ItsUser ? device : other;
    SimulatedDevice& receiving = run.deleter == Deleter::ItsUser ? other : device;
    std::erase_if(deleting.data->passwords,
                  [](const auto& password) { return password.uuid() == kFromTheOther; });
    deleting.engine().onPasswordDeleted(kFromTheOther);
    ASSERT_TRUE(succeeded(deleting.engine().sync({SyncScope::PASSWORDS})));
    ASSERT_TRUE(succeeded(receiving.engine().sync({SyncScope::PASSWORDS})));
    ASSERT_TRUE(succeeded(deleting.engine().sync({SyncScope::PASSWORDS})));
    EXPECT_FALSE(holdsPassword(device, kFromTheOther));
    EXPECT_FALSE(holdsPassword(other, kFromTheOther));
    EXPECT_EQ(holdsPassword(other, kFromThisDevice), run.pushing);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PasswordReceivedBeforeAKillTest,
    ::testing::Values(ReceivedCase{"KilledRightAfterTheHostAppliedThenItsUserDeletes", true, true,
                                   Deleter::ItsUser},
                      ReceivedCase{"EndedThenItsUserDeletes", false, true, Deleter::ItsUser},
                      ReceivedCase{"KilledRightAfterTheHostAppliedThenTheOtherDeletes", true, false,
                                   Deleter::TheOtherDevice},
                      ReceivedCase{"KilledRightAfterTheHostAppliedBesideAPushThenTheOtherDeletes", true, true,
                                   Deleter::TheOtherDevice},
                      ReceivedCase{"EndedThenTheOtherDeletes", false, false, Deleter::TheOtherDevice}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace com::kurno::sync::synchronization
