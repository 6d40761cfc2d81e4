// Two devices of one profile through the reference server, while another opening of the first
// device's store writes: a browser whose engines run on several threads gives each its own
// opening, and the thread that reports the user's visits writes through its own.
//
// A run, or a complete resync after a refused offset, that meets the other opening's write waits
// for it, as long as the store's busy timeout allows, and completes; a write that outlasts the
// busy timeout makes the scope's result a failure, never an exception out of the sync, and the
// next sync completes with nothing lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "sync/client/log.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/folder_ids.h"
#include "sync/data/settings/setting_key.h"
#include "sync/synchronization/engine_test_support.h"

namespace {

using namespace com::kurno::sync::synchronization::testing::names;
using com::kurno::sync::data::EntityTypeName;
using com::kurno::sync::data::settings::SettingKey;
using com::kurno::sync::data::synchronization::ActionType;
using com::kurno::sync::data::synchronization::AllowedHttpWebsiteSyncAction;
using com::kurno::sync::data::synchronization::AllowedPopupWebsiteSyncAction;
using com::kurno::sync::data::synchronization::EncryptionError;
using com::kurno::sync::data::synchronization::HistorySyncAction;
using com::kurno::sync::data::synchronization::SyncScopeResult;
using com::kurno::sync::data::synchronization::TabSyncAction;
using kurno::testing::server::kPullPath;

// The store's own busy timeout, and a write of another opening well within it.
constexpr int kStoreBusyTimeoutMs = 5000;
constexpr auto kHold = std::chrono::milliseconds(1500);
// What the first device's writing connection waits for the write lock when a test makes the
// other opening's write outlast it: with the driver's fifty retries a millisecond apart, the write
// gives up after about a tenth of a second, well within kHold.
constexpr int kShortBusyTimeoutMs = 1;

// A new item of one kind that the first device's user makes on its host, reported to its engine as
// a browser reports it, and whether a device's host holds it.
struct NewItemKind {
    std::string name;
    SyncScope scope;
    std::string entity;
    std::function<void(EngineDevice&, int number)> add;
    std::function<bool(const EngineDevice&, int number)> holds;
};

void PrintTo(const NewItemKind& kind, std::ostream* out) {
    *out << kind.name;
}

std::string numbered(const std::string& prefix, int number) {
    return prefix + "-" + std::to_string(number);
}

template <class Items, class Key>
bool holdsKey(const Items& items, const std::string& wanted, Key key) {
    return std::ranges::any_of(items, [&](const auto& item) { return key(item) == wanted; });
}

const auto uuidOf = [](const auto& item) { return item.uuid(); };
const auto hostOf = [](const auto& item) { return item.host(); };

NewItemKind newBookmarks() {
    return {"Bookmarks", SyncScope::BOOKMARKS, EntityTypeName::BOOKMARK,
            [](EngineDevice& device, int number) {
                const std::string bar = com::kurno::sync::data::DESKTOP_BOOKMARKS_BAR_UUID;
                const auto onTheBar = std::ranges::count_if(
                    device.data->bookmarks,
                    [&](const Bookmark& each) { return each.parentFolderUuid() == bar; });
                const std::string uuid = numbered("bookmark", number);
                device.data->bookmarks.emplace_back(uuid, "Bookmark " + uuid, "https://" + uuid + ".example/",
                                                    std::nullopt, 1000 + number, 1000 + number, false, bar,
                                                    static_cast<int32_t>(onTheBar));
            },
            [](const EngineDevice& device, int number) {
                return holdsKey(device.data->bookmarks, numbered("bookmark", number), uuidOf);
            }};
}

NewItemKind newPasswords() {
    return {"Passwords", SyncScope::PASSWORDS, EntityTypeName::PASSWORD,
            [](EngineDevice& device, int number) {
                const std::string uuid = numbered("password", number);
                device.data->passwords.emplace_back(uuid, uuid + ".example", "user", "secret of " + uuid,
                                                    1000 + number);
            },
            [](const EngineDevice& device, int number) {
                return holdsKey(device.data->passwords, numbered("password", number), uuidOf);
            }};
}

History visitOf(const std::string& uuid, int number) {
    return History(uuid, "Visit " + uuid, "https://" + uuid + ".example/", 1000 + number);
}

NewItemKind newVisits() {
    return {"History", SyncScope::HISTORY, EntityTypeName::HISTORY,
            [](EngineDevice& device, int number) {
                const auto visit = visitOf(numbered("visit", number), number);
                device.data->history.push_back(visit);
                device.manager->onHistoryAction(HistorySyncAction(ActionType::REPLACE, visit.uuid(), visit));
            },
            [](const EngineDevice& device, int number) {
                return holdsKey(device.data->history, numbered("visit", number), uuidOf);
            }};
}

NewItemKind newTabs() {
    return {"Tabs", SyncScope::TABS, EntityTypeName::TAB,
            [](EngineDevice& device, int number) {
                const std::string uuid = numbered("tab", number);
                const Tab tab(uuid, "Tab " + uuid, "https://" + uuid + ".example/",
                              device.profile->getDeviceId(), "Desktop", 0);
                device.data->tabs.push_back(tab);
                device.manager->onTabAction(TabSyncAction(ActionType::REPLACE, uuid, tab));
            },
            // The other devices' tabs, as the engine shows them to the host.
            [](const EngineDevice& device, int number) {
                return std::ranges::any_of(device.manager->getRemoteDevices(), [&](const auto& remote) {
                    return holdsKey(remote.remoteTabs(), numbered("tab", number), uuidOf);
                });
            }};
}

NewItemKind newSetting() {
    return {"Settings", SyncScope::SETTINGS, EntityTypeName::SETTING,
            [](EngineDevice& device, int) {
                device.settings->values.adBlockEnabled = true;
                device.manager->onSettingChanged(SettingKey::AD_BLOCK_ENABLED);
            },
            [](const EngineDevice& device, int) { return device.settings->values.adBlockEnabled; }};
}

NewItemKind newPopupSites() {
    return {"PopupSites", SyncScope::SETTINGS, EntityTypeName::ALLOWED_POPUP_WEBSITE,
            [](EngineDevice& device, int number) {
                const std::string host = numbered("popups", number) + ".example";
                device.data->allowedPopupWebsites.emplace_back(host);
                device.manager->onAllowedPopupWebsiteAction(
                    AllowedPopupWebsiteSyncAction(ActionType::REPLACE, host, AllowedPopupWebsite(host)));
            },
            [](const EngineDevice& device, int number) {
                return holdsKey(device.data->allowedPopupWebsites, numbered("popups", number) + ".example",
                                hostOf);
            }};
}

NewItemKind newHttpSites() {
    return {"HttpSites", SyncScope::SETTINGS, EntityTypeName::ALLOWED_HTTP_WEBSITE,
            [](EngineDevice& device, int number) {
                const std::string host = numbered("plain", number) + ".example";
                device.data->allowedHttpWebsites.emplace_back(host);
                device.manager->onAllowedHttpWebsiteAction(
                    AllowedHttpWebsiteSyncAction(ActionType::REPLACE, host, AllowedHttpWebsite(host)));
            },
            [](const EngineDevice& device, int number) {
                return holdsKey(device.data->allowedHttpWebsites, numbered("plain", number) + ".example",
                                hostOf);
            }};
}

// The browser thread's engine, over its own opening of the device's store, reports a visit in a
// write that lasts `duration`, from a thread of its own: the store's write lock is held from the
// report until the write commits. Made once the lock is held; gone once the write has ended.
class LongWriteOfAnotherOpening {
public:
    LongWriteOfAnotherOpening(EngineDevice::Opening& opening, std::chrono::milliseconds duration) {
        std::promise<void> holding;
        auto lockHeld = holding.get_future();
        thread_ = std::thread([this, &opening, duration, holding = std::move(holding)]() mutable {
            bool held = false;
            try {
                opening.database.driver()->transaction([&] {
                    const auto visit = visitOf("visit-elsewhere", 0);
                    opening.manager->onHistoryAction(
                        HistorySyncAction(ActionType::REPLACE, visit.uuid(), visit));
                    held = true;
                    holding.set_value();
                    std::this_thread::sleep_for(duration);
                });
            } catch (const std::exception& failure) {
                failure_ = failure.what();
                if (!held) holding.set_value();
            }
        });
        lockHeld.wait();
    }
    ~LongWriteOfAnotherOpening() {
        if (thread_.joinable()) thread_.join();
    }
    LongWriteOfAnotherOpening(const LongWriteOfAnotherOpening&) = delete;
    LongWriteOfAnotherOpening& operator=(const LongWriteOfAnotherOpening&) = delete;

    // Once the write has ended: why it failed, or nothing.
    const std::string& failure() {
        if (thread_.joinable()) thread_.join();
        return failure_;
    }

private:
    std::string failure_;
    std::thread thread_;
};

// The two devices, both started on the kind under test (the first element of the parameter), and
// the first device's other opening.
template <class Param>
class BesideAnotherOpeningTwoDevicesTest : public ::testing::TestWithParam<Param> {
protected:
    BesideAnotherOpeningTwoDevicesTest() {
        a.data->bookmarks = com::kurno::sync::synchronization::testing::rootAndBar();
        b.data->bookmarks = com::kurno::sync::synchronization::testing::rootAndBar();
        b.logger = a.logger;
    }
    void TearDown() override { com::kurno::sync::client::setLogger(nullptr); }

    const NewItemKind& kind() const { return std::get<0>(this->GetParam()); }

    void startBothDevices() {
        a.createManager();
        ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({kind().scope})));
        b.createManager();
        ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));
        anotherOpening_ = a.openAgain();
        // Else the other opening's report writes nothing and holds no lock.
        ASSERT_TRUE(a.sdkSettings().shouldUploadClientHistory());
    }

    // How long the first device's writing connection waits for the write lock: a test that makes
    // another opening's write outlast it gives it far less than the store's own busy timeout.
    void setTheBusyTimeoutOfA(int milliseconds) {
        a.database.driver()->execute("PRAGMA busy_timeout = " + std::to_string(milliseconds));
    }

    void holdTheStore() { longWrite_ = std::make_unique<LongWriteOfAnotherOpening>(*anotherOpening_, kHold); }

    // Once the sync has returned: the other opening's write has ended, and it did not fail.
    void expectTheLongWriteEnded(bool held) {
        ASSERT_EQ(longWrite_ != nullptr, held);
        if (longWrite_) {
            EXPECT_EQ(longWrite_->failure(), "");
        }
        longWrite_.reset();
    }

    LocalSyncServer server;
    EngineDevice a{server, "device-A"};
    EngineDevice b{server, "device-B"};
    std::unique_ptr<EngineDevice::Opening> anotherOpening_;
    std::unique_ptr<LongWriteOfAnotherOpening> longWrite_;
};

std::vector<NewItemKind> everyKind() {
    return {newBookmarks(), newPasswords(),  newVisits(),   newTabs(),
            newSetting(),   newPopupSites(), newHttpSites()};
}

// Whether another opening holds the store's write lock, and for how long.
enum class Hold { None, WithinTheBusyTimeout, PastTheBusyTimeout };

std::string nameOf(Hold hold) {
    switch (hold) {
        case Hold::None:
            return "WithoutAHold";
        case Hold::WithinTheBusyTimeout:
            return "HeldWithinTheBusyTimeout";
        case Hold::PastTheBusyTimeout:
            break;
    }
    return "HeldPastTheBusyTimeout";
}

void PrintTo(Hold hold, std::ostream* out) {
    *out << nameOf(hold);
}

using KindWithHold = std::tuple<NewItemKind, Hold>;

// The kind and the second element, as each parameter names them.
template <class Second>
std::string kindAnd(const ::testing::TestParamInfo<std::tuple<NewItemKind, Second>>& info) {
    return std::get<0>(info.param).name + "_" + nameOf(std::get<1>(info.param));
}

// A kind, and how another opening holds the store's write lock.
class HeldByAnotherOpeningTwoDevicesTest : public BesideAnotherOpeningTwoDevicesTest<KindWithHold> {
protected:
    Hold hold() const { return std::get<1>(GetParam()); }
};

// The other opening's write begins when the kind's run has pushed and is about to store what it
// pushed and the new offset, in its closing transaction.
class RunEndingBesideAnotherOpeningsWriteThreadTest : public HeldByAnotherOpeningTwoDevicesTest {
protected:
    void holdTheStoreWhenTheRunEnds() {
        const std::string start = "Starting synchronization for entity = " + kind().entity + "...";
        a.logger->whileLogging = [this, start, started = false](const std::string& message) mutable {
            if (message == start) started = true;
            if (!started || message != "Cleaning up....") return;
            started = false;
            holdTheStore();
        };
    }
};

TEST_P(RunEndingBesideAnotherOpeningsWriteThreadTest, CompletesAndTheNewItemReachesTheOtherDevice) {
    ASSERT_NO_FATAL_FAILURE(startBothDevices());
    kind().add(a, 1);
    if (hold() != Hold::None) holdTheStoreWhenTheRunEnds();
    const SyncResult result = a.manager->sync({kind().scope});
    a.logger->whileLogging = nullptr;
    ASSERT_NO_FATAL_FAILURE(expectTheLongWriteEnded(hold() != Hold::None));

    EXPECT_TRUE(everyScopeSucceeded(result)) << result.toString();
    ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));
    EXPECT_TRUE(kind().holds(b, 1));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunEndingBesideAnotherOpeningsWriteThreadTest,
                         ::testing::Combine(::testing::ValuesIn(everyKind()),
                                            ::testing::Values(Hold::None, Hold::WithinTheBusyTimeout)),
                         kindAnd<Hold>);

// The server refuses the kind's offset in the first device's sync, and the other opening's write
// begins right after the resync's last read of the host's data, before the resync writes.
class ResyncBesideAnotherOpeningsWriteThreadTest : public HeldByAnotherOpeningTwoDevicesTest {
protected:
    void holdTheStoreAfterTheResetsLastRead() {
        const std::string lastRead = kind().scope == SyncScope::TABS ? "getTabs" : "getHistory";
        a.dataProvider->afterRead = [this, lastRead, held = false](std::string_view read) mutable {
            if (held || read != lastRead) return;
            held = true;
            holdTheStore();
        };
    }
};

TEST_P(ResyncBesideAnotherOpeningsWriteThreadTest, EndsInAResultAndTheNewItemReachesTheOtherDevice) {
    ASSERT_NO_FATAL_FAILURE(startBothDevices());
    kind().add(a, 1);
    const int pullsBefore = server.faults().calls(kPullPath);
    server.faults().add(kPullPath, pullsBefore + 1, Fault::errorCode(409));
    if (hold() != Hold::None) holdTheStoreAfterTheResetsLastRead();
    if (hold() == Hold::PastTheBusyTimeout) setTheBusyTimeoutOfA(kShortBusyTimeoutMs);

    std::optional<SyncResult> result;
    EXPECT_NO_THROW(result = a.manager->sync({kind().scope}));
    a.dataProvider->afterRead = nullptr;
    ASSERT_NO_FATAL_FAILURE(expectTheLongWriteEnded(hold() != Hold::None));
    setTheBusyTimeoutOfA(kStoreBusyTimeoutMs);
    ASSERT_TRUE(result);
    // A failed reset leaves the scope as it was: its offset still wants a complete resync.
    const bool resetFailed = hold() == Hold::PastTheBusyTimeout;
    EXPECT_EQ(result->scopeResults(), std::vector<SyncScopeResult>{SyncScopeResult(
                                          kind().scope, !resetFailed, resetFailed, std::nullopt)});
    if (!resetFailed) {
        EXPECT_EQ(server.faults().calls(kPullPath), pullsBefore + 2);
    }

    ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({kind().scope})));
    ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));
    EXPECT_TRUE(kind().holds(b, 1));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResyncBesideAnotherOpeningsWriteThreadTest,
                         ::testing::Combine(::testing::Values(newTabs(), newVisits()),
                                            ::testing::Values(Hold::None, Hold::WithinTheBusyTimeout,
                                                              Hold::PastTheBusyTimeout)),
                         kindAnd<Hold>);

// The browser's other thread reports a visit through its engine's own opening every half
// millisecond, or no such thread runs, while the first device's user makes one new item after
// another and the device syncs after each.
enum class Neighbour { ReportingAVisitEveryHalfMillisecond, None };

std::string nameOf(Neighbour neighbour) {
    return neighbour == Neighbour::None ? "Alone" : "BesideAVisitEveryHalfMillisecond";
}

void PrintTo(Neighbour neighbour, std::ostream* out) {
    *out << nameOf(neighbour);
}

using KindBesideNeighbour = std::tuple<NewItemKind, Neighbour>;

// The browser's other thread: it reports visit after visit through its engine until stopped.
class VisitsReportedElsewhere {
public:
    explicit VisitsReportedElsewhere(EngineDevice::Opening& opening) {
        thread_ = std::thread([this, &opening] {
            while (!stop_) {
                const auto visit = visitOf(numbered("visit-elsewhere", reported_), reported_);
                try {
                    opening.manager->onHistoryAction(
                        HistorySyncAction(ActionType::REPLACE, visit.uuid(), visit));
                    ++reported_;
                } catch (const std::exception&) {
                    ++failed_;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    ~VisitsReportedElsewhere() { stop(); }
    VisitsReportedElsewhere(const VisitsReportedElsewhere&) = delete;
    VisitsReportedElsewhere& operator=(const VisitsReportedElsewhere&) = delete;

    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int reported() const { return reported_; }
    int failed() const { return failed_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> reported_{0};
    std::atomic<int> failed_{0};
    std::thread thread_;
};

constexpr int kSyncsInARow = 30;

class SyncsBesideABusyNeighbourEngineThreadTest
    : public BesideAnotherOpeningTwoDevicesTest<KindBesideNeighbour> {
protected:
    Neighbour neighbour() const { return std::get<1>(GetParam()); }
};

TEST_P(SyncsBesideABusyNeighbourEngineThreadTest, NoneFailsAndEveryNewItemReachesTheOtherDevice) {
    ASSERT_NO_FATAL_FAILURE(startBothDevices());
    std::optional<VisitsReportedElsewhere> visits;
    if (neighbour() != Neighbour::None) visits.emplace(*anotherOpening_);
    std::vector<int> failedSyncs;
    for (int number = 1; number <= kSyncsInARow; ++number) {
        kind().add(a, number);
        if (!everyScopeSucceeded(a.manager->sync({kind().scope}))) failedSyncs.push_back(number);
    }
    if (visits) {
        visits->stop();
        EXPECT_GT(visits->reported(), 0);
        EXPECT_EQ(visits->failed(), 0);
    }

    EXPECT_EQ(failedSyncs, std::vector<int>{});
    ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));
    for (int number = 1; number <= kSyncsInARow; ++number)
        EXPECT_TRUE(kind().holds(b, number)) << number;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SyncsBesideABusyNeighbourEngineThreadTest,
                         ::testing::Combine(::testing::Values(newPasswords(), newBookmarks()),
                                            ::testing::Values(Neighbour::ReportingAVisitEveryHalfMillisecond,
                                                              Neighbour::None)),
                         kindAnd<Neighbour>);

// A passwords run that learns that encryption was switched off elsewhere forgets the device's key
// pair; while another opening's write outlasts the busy timeout, the store cannot forget it yet.
class KeyDeletedElsewhereBesideAnotherOpeningsWriteThreadTest : public HeldByAnotherOpeningTwoDevicesTest {};

TEST_P(KeyDeletedElsewhereBesideAnotherOpeningsWriteThreadTest,
       TheScopeFailsWithTheReasonAndTheKeyPairIsForgotten) {
    ASSERT_NO_FATAL_FAILURE(startBothDevices());
    a.sdkSettings().setKeys("public-key", "private-key");
    const SyncScopeResult keyDisabled(SyncScope::PASSWORDS, false, false,
                                      EncryptionError::ENCRYPTION_KEY_DISABLED);
    server.faults().add(kPullPath, server.faults().calls(kPullPath) + 1, Fault::errorCode(404));
    if (hold() != Hold::None) {
        setTheBusyTimeoutOfA(kShortBusyTimeoutMs);
        a.logger->whileLogging = [this, held = false](const std::string& message) mutable {
            if (held || message != "Pulling data from the server...") return;
            held = true;
            holdTheStore();
        };
    }

    std::optional<SyncResult> result;
    EXPECT_NO_THROW(result = a.manager->sync({SyncScope::PASSWORDS}));
    a.logger->whileLogging = nullptr;
    ASSERT_NO_FATAL_FAILURE(expectTheLongWriteEnded(hold() != Hold::None));
    setTheBusyTimeoutOfA(kStoreBusyTimeoutMs);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->scopeResults(), std::vector<SyncScopeResult>{keyDisabled});
    EXPECT_EQ(a.sdkSettings().publicKey().has_value(), hold() != Hold::None);

    // The server still answers that encryption is off; this time the store can forget the key.
    server.faults().add(kPullPath, server.faults().calls(kPullPath) + 1, Fault::errorCode(404));
    EXPECT_EQ(a.manager->sync({SyncScope::PASSWORDS}).scopeResults(),
              std::vector<SyncScopeResult>{keyDisabled});
    EXPECT_EQ(a.sdkSettings().publicKey(), std::nullopt);
    EXPECT_EQ(a.sdkSettings().privateKey(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Passwords, KeyDeletedElsewhereBesideAnotherOpeningsWriteThreadTest,
                         ::testing::Combine(::testing::Values(newPasswords()),
                                            ::testing::Values(Hold::None, Hold::PastTheBusyTimeout)),
                         kindAnd<Hold>);

}  // namespace
