// The host reports changes from any thread, also while a run is under way. A newer change to an
// item whose older change the run has read and is pushing must survive the run's clean-up and go
// up with the next run, so that the server and the other device end with it: one table over the
// five outboxes, each rewritten from another thread while the run is inside a host call.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sync/client/log.h"
#include "sync/synchronization/impl/synchronizers_test_support.h"
#include "sync/synchronization/settings/internal_settings_processor.h"
#include "sync/synchronization/sync_actions_receiver_impl.h"
#include "testing/host/recording_logger.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::synchronization::ActionType;
using data::synchronization::AllowedHttpWebsiteSyncAction;
using data::synchronization::AllowedPopupWebsiteSyncAction;
using data::synchronization::BookmarkSyncAction;
using data::synchronization::HistorySyncAction;
using data::synchronization::PasswordSyncAction;
using data::synchronization::TabSyncAction;
using testing::LocalSyncServer;
using testing::SyncDevice;
using testing::SynchronizerKind;
using testing::WireItem;
using HostData = ::kurno::testing::InMemoryDataProvider;

// An item's state as an outbox row or a server item holds it.
struct ItemState {
    std::string payload;
    bool isDeleted = false;
};

template <class Row>
std::optional<ItemState> outboxRowOf(const std::vector<Row>& rows, const std::string& uuid) {
    for (const auto& row : rows) {
        if (row.uuid() != uuid) continue;
        if constexpr (requires { row.isDeleted(); }) {
            return ItemState{row.payload(), row.isDeleted()};
        } else {
            return ItemState{row.payload(), false};
        }
    }
    return std::nullopt;
}

// When the host's appliers call back: before they apply, or once they have applied.
enum class CallBack { BeforeApply, AfterApply };

// The host's appliers, calling back at every apply.
class AppliersCallingBack final : public client::SyncActionsPerformer {
public:
    AppliersCallingBack(std::shared_ptr<client::SyncActionsPerformer> host, std::function<void()> callBack,
                        CallBack when = CallBack::BeforeApply)
        : host_(std::move(host)), callBack_(std::move(callBack)), when_(when) {}

    bool applyAllowedHttpWebsitesActions(std::vector<AllowedHttpWebsiteSyncAction> actions) override {
        return callBackThen(&SyncActionsPerformer::applyAllowedHttpWebsitesActions, std::move(actions));
    }
    bool applyAllowedPopupWebsitesActions(std::vector<AllowedPopupWebsiteSyncAction> actions) override {
        return callBackThen(&SyncActionsPerformer::applyAllowedPopupWebsitesActions, std::move(actions));
    }
    bool applyBookmarkActions(std::vector<BookmarkSyncAction> actions) override {
        return callBackThen(&SyncActionsPerformer::applyBookmarkActions, std::move(actions));
    }
    bool applyHistoryActions(std::vector<HistorySyncAction> actions) override {
        return callBackThen(&SyncActionsPerformer::applyHistoryActions, std::move(actions));
    }
    bool applyPasswordActions(std::vector<PasswordSyncAction> actions) override {
        return callBackThen(&SyncActionsPerformer::applyPasswordActions, std::move(actions));
    }

private:
    template <class Actions>
    bool callBackThen(bool (SyncActionsPerformer::*apply)(Actions), Actions actions) {
        if (when_ == CallBack::BeforeApply) callBack_();
        const bool applied = ((*host_).*apply)(std::move(actions));
        if (when_ == CallBack::AfterApply) callBack_();
        return applied;
    }

    std::shared_ptr<client::SyncActionsPerformer> host_;
    std::function<void()> callBack_;
    CallBack when_;
};

// The host's remote-tabs listener, which a tabs run tells while it applies.
class ListenerCallingBack final : public data::provider::RemoteTabsUpdatedListener {
public:
    explicit ListenerCallingBack(std::function<void()> callBack) : callBack_(std::move(callBack)) {}
    void onRemoteTabsUpdated(std::vector<data::entity::RemoteDevice>) override { callBack_(); }

private:
    std::function<void()> callBack_;
};

// One outbox, and a change to one of its items followed by a newer one.
struct NoticeDuringRun {
    // The name of the synchronizer kind (synchronizers_test_support.h).
    std::string kind;
    std::string uuid;
    // The host makes the first change and reports it.
    std::function<void(SyncDevice&, SyncActionsReceiverImpl&)> change;
    // The host makes the newer change to the same item and reports it.
    std::function<void(SyncDevice&, SyncActionsReceiverImpl&)> rewrite;
    // Makes the device's runs call `callBack` from inside a host call while they apply.
    std::function<void(SyncDevice&, std::function<void()> callBack)> callDuringApply;
    std::function<std::optional<ItemState>(const SyncDevice&)> pending;
    std::function<bool(const ItemState&)> isRewrite;
    // Whether the device's host holds the item as the newer change left it.
    std::function<bool(const SyncDevice&)> hostHoldsRewrite;
    // Another device's version of the item, already on the server; none where the run writes
    // such a version into the host before it calls back.
    std::optional<WireItem> serverVersion = std::nullopt;
};

void PrintTo(const NoticeDuringRun& notice, std::ostream* out) {
    *out << notice.kind;
}

bool isDeletion(const ItemState& state) {
    return state.isDeleted;
}

void callDuringHostApply(SyncDevice& device, std::function<void()> callBack) {
    device.performer = std::make_shared<AppliersCallingBack>(device.host, std::move(callBack));
}

template <class Website>
bool holdsSite(const std::vector<Website>& websites, const std::string& host) {
    return std::ranges::any_of(websites, [&](const auto& site) { return site.host() == host; });
}

// A site allowed and then no longer allowed on one of the host's two site lists, `sites`, whose
// outbox `outbox` gives.
template <class Action, class Website, class Outbox>
NoticeDuringRun siteNotice(std::string kind, std::string entity, std::vector<Website> HostData::*sites,
                           void (SyncActionsReceiverImpl::*report)(const Action&), Outbox outbox) {
    const std::string host = "a.org";
    return {std::move(kind),
            host,
            [=](SyncDevice& device, SyncActionsReceiverImpl& receiver) {
                (device.data.*sites).emplace_back(host);
                (receiver.*report)(Action(ActionType::REPLACE, host, Website(host)));
            },
            [=](SyncDevice& device, SyncActionsReceiverImpl& receiver) {
                std::erase_if(device.data.*sites, [&](const auto& site) { return site.host() == host; });
                (receiver.*report)(Action(ActionType::DELETE, host, std::nullopt));
            },
            callDuringHostApply,
            [=](const SyncDevice& device) { return outboxRowOf((device.*outbox)()->getAll(), host); },
            isDeletion,
            [=](const SyncDevice& device) { return !holdsSite(device.data.*sites, host); },
            WireItem{host, std::move(entity), data::adapter::toJsonString(Website(host))}};
}

std::vector<NoticeDuringRun> noticesDuringRun() {
    using data::settings::SettingKey;
    const auto laptopTab = testing::tabOf("laptop", 1);
    return {
        {"History", "h1",
         [](SyncDevice& device, SyncActionsReceiverImpl& receiver) {
             device.data.history.push_back(testing::historyEntry(1));
             receiver.onHistoryAction(HistorySyncAction(ActionType::REPLACE, "h1", testing::historyEntry(1)));
         },
         [](SyncDevice& device, SyncActionsReceiverImpl& receiver) {
             std::erase_if(device.data.history, [](const auto& entry) { return entry.uuid() == "h1"; });
             receiver.onHistoryAction(HistorySyncAction(ActionType::DELETE, "h1", std::nullopt));
         },
         callDuringHostApply,
         [](const SyncDevice& device) { return outboxRowOf(device.history()->getAll(), "h1"); }, isDeletion,
         [](const SyncDevice& device) {
             return std::ranges::none_of(device.data.history,
                                         [](const auto& entry) { return entry.uuid() == "h1"; });
         },
         WireItem{"h1", data::EntityTypeName::HISTORY,
                  data::adapter::toJsonString(testing::historyEntry(1))}},
        {"Tabs", laptopTab.uuid(),
         [laptopTab](SyncDevice& device, SyncActionsReceiverImpl& receiver) {
             device.data.tabs.push_back(laptopTab);
             receiver.onTabAction(TabSyncAction(ActionType::REPLACE, laptopTab.uuid(), laptopTab));
         },
         [laptopTab](SyncDevice& device, SyncActionsReceiverImpl& receiver) {
             std::erase_if(device.data.tabs, [&](const auto& tab) { return tab.uuid() == laptopTab.uuid(); });
             receiver.onTabAction(TabSyncAction(ActionType::DELETE, laptopTab.uuid(), std::nullopt));
         },
         [](SyncDevice&, std::function<void()> callBack) {
             data::repository::tabs::RemoteTabsRepository::RemoteTabsTracker::instance().listener =
                 std::make_shared<ListenerCallingBack>(std::move(callBack));
         },
         [laptopTab](const SyncDevice& device) {
             return outboxRowOf(device.localTabs()->getAll(), laptopTab.uuid());
         },
         isDeletion,
         [laptopTab](const SyncDevice& device) {
             for (const auto& remote : device.remoteTabs()->getRemoteDevices())
                 if (std::ranges::any_of(remote.remoteTabs(),
                                         [&](const auto& tab) { return tab.uuid() == laptopTab.uuid(); }))
                     return false;
             return true;
         }},
        siteNotice("PopupWebsites", data::EntityTypeName::ALLOWED_POPUP_WEBSITE,
                   &HostData::allowedPopupWebsites, &SyncActionsReceiverImpl::onAllowedPopupWebsiteAction,
                   &SyncDevice::popupWebsites),
        siteNotice("HttpWebsites", data::EntityTypeName::ALLOWED_HTTP_WEBSITE, &HostData::allowedHttpWebsites,
                   &SyncActionsReceiverImpl::onAllowedHttpWebsiteAction, &SyncDevice::httpWebsites),
        {"Settings", "AD_BLOCK_ENABLED",
         [](SyncDevice& device, SyncActionsReceiverImpl& receiver) {
             device.settings->values.adBlockEnabled = true;
             receiver.onSettingChanged(SettingKey::AD_BLOCK_ENABLED);
         },
         [](SyncDevice& device, SyncActionsReceiverImpl& receiver) {
             device.settings->values.adBlockEnabled = false;
             receiver.onSettingChanged(SettingKey::AD_BLOCK_ENABLED);
         },
         // The run writes the other device's setting into the host's settings.
         [](SyncDevice& device, std::function<void()> callBack) {
             device.settings->afterWrite = std::move(callBack);
         },
         [](const SyncDevice& device) {
             return outboxRowOf(device.pendingSettings()->getAll(), "AD_BLOCK_ENABLED");
         },
         [](const ItemState& state) {
             return !state.isDeleted && data::adapter::toSetting(state.payload).value() == "false";
         },
         [](const SyncDevice& device) { return !device.settings->values.adBlockEnabled; }},
    };
}

SynchronizerKind kindNamed(const std::string& name) {
    for (auto& kind : testing::allSynchronizerKinds())
        if (kind.name == name) return kind;
    throw std::invalid_argument("no synchronizer kind " + name);
}

// Two devices and the laptop's receiver of host reports, over a table whose rows name a notice.
template <class Row>
class NoticesDuringRunFixture : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { client::setLogger(logger); }
    void TearDown() override {
        data::repository::tabs::RemoteTabsRepository::RemoteTabsTracker::instance().listener = nullptr;
        client::setLogger(nullptr);
    }

    virtual const NoticeDuringRun& notice() const = 0;

    // The server's last word on the item.
    std::optional<ItemState> lastOnServer(const std::string& entity) {
        std::optional<ItemState> last;
        for (const auto& item : server.state().items(LocalSyncServer::kProfileId, entity))
            if (item.uuid == notice().uuid) last = ItemState{item.payload, item.isDeleted};
        return last;
    }

    // The laptop's next run, then the phone's: the laptop's queue ends empty.
    void syncBothDevicesAgain(const SynchronizerKind& kind) {
        ASSERT_TRUE(kind.make(laptop).performSync());
        ASSERT_TRUE(kind.make(phone).performSync());
        EXPECT_FALSE(notice().pending(laptop).has_value());
    }

    // After both devices' next runs, the reported change is the server's last word and both hosts
    // hold it.
    void expectBothDevicesEndWithTheRewrite(const SynchronizerKind& kind) {
        ASSERT_NO_FATAL_FAILURE(syncBothDevicesAgain(kind));
        const auto last = lastOnServer(kind.entity);
        ASSERT_TRUE(last.has_value());
        EXPECT_TRUE(notice().isRewrite(*last));
        EXPECT_TRUE(notice().hostHoldsRewrite(laptop));
        EXPECT_TRUE(notice().hostHoldsRewrite(phone));
    }

    LocalSyncServer server;
    SyncDevice laptop{server, "laptop"};
    SyncDevice phone{server, "phone"};
    testing::ScopedClock clock;
    SyncActionsReceiverImpl receiver{
        laptop.db, laptop.settings,
        std::make_shared<InternalSettingsProcessor>(
            std::shared_ptr<client::ClientDataProvider>(std::shared_ptr<void>(), &laptop.data),
            laptop.settings, laptop.db)};
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
};

class NoticesFromAnotherThreadTest : public NoticesDuringRunFixture<NoticeDuringRun> {
protected:
    const NoticeDuringRun& notice() const override { return GetParam(); }
};

// The laptop queues a change, and while its run applies what another device sent, the host
// reports a newer change to the same item from another thread. The run still pushes the older
// change it read; the newer one stays queued, goes up with the next run, and the other device
// ends with it.
TEST_P(NoticesFromAnotherThreadTest, ANewerChangeReportedDuringARunStaysQueuedAndReachesTheOtherDevice) {
    const SynchronizerKind kind = kindNamed(notice().kind);
    notice().change(laptop, receiver);
    server.state().appendItems(LocalSyncServer::kProfileId, {kind.remoteItem(0)});
    bool rewritten = false;
    notice().callDuringApply(laptop, [&] {
        if (std::exchange(rewritten, true)) return;
        std::thread([&] { notice().rewrite(laptop, receiver); }).join();
    });

    ASSERT_TRUE(kind.make(laptop).performSync());

    ASSERT_TRUE(rewritten);
    const auto pushed = lastOnServer(kind.entity);
    ASSERT_TRUE(pushed.has_value());
    EXPECT_FALSE(notice().isRewrite(*pushed));
    const auto waiting = notice().pending(laptop);
    ASSERT_TRUE(waiting.has_value()) << "the newer change was dropped without being pushed";
    EXPECT_TRUE(notice().isRewrite(*waiting));

    expectBothDevicesEndWithTheRewrite(kind);
}

INSTANTIATE_TEST_SUITE_P(Outboxes, NoticesFromAnotherThreadTest, ::testing::ValuesIn(noticesDuringRun()),
                         [](const auto& each) { return each.param.kind; });

std::vector<NoticeDuringRun> noticesOverPulledVersions() {
    std::vector<NoticeDuringRun> notices;
    for (auto& notice : noticesDuringRun())
        if (notice.serverVersion) notices.push_back(std::move(notice));
    return notices;
}

class NoticesOverPulledVersionsTest : public NoticesFromAnotherThreadTest {};

// Calls back once when the run announces that it applies its changes, after its merge and
// before any host call of the apply.
class LoggerCallingBackBeforeApply final : public client::ClientLogger {
public:
    explicit LoggerCallingBackBeforeApply(std::function<void()> callBack) : callBack_(std::move(callBack)) {}
    bool shouldPrintLogs() const override { return true; }
    void onLogEvent(client::LogLevel, const std::string& message) override {
        if (message == "Applying changes on a client...") std::exchange(callBack_, nullptr)();
    }

private:
    std::function<void()> callBack_;
};

// Another device's version of the item comes in while the host, after the run read its outbox,
// reports its own change to the item. The run does not apply the pulled version over that newer
// change: the host keeps it, the next run pushes it, and both devices end with it.
TEST_P(NoticesOverPulledVersionsTest, APulledVersionIsNotAppliedOverAChangeReportedDuringTheRun) {
    const SynchronizerKind kind = kindNamed(notice().kind);
    server.state().appendItems(LocalSyncServer::kProfileId, {*notice().serverVersion});
    bool rewritten = false;
    client::setLogger(std::make_shared<LoggerCallingBackBeforeApply>([&] {
        rewritten = true;
        std::thread([&] { notice().rewrite(laptop, receiver); }).join();
    }));

    ASSERT_TRUE(kind.make(laptop).performSync());
    client::setLogger(logger);
    ASSERT_TRUE(rewritten);
    EXPECT_TRUE(notice().hostHoldsRewrite(laptop));

    expectBothDevicesEndWithTheRewrite(kind);
}

INSTANTIATE_TEST_SUITE_P(Outboxes, NoticesOverPulledVersionsTest,
                         ::testing::ValuesIn(noticesOverPulledVersions()),
                         [](const auto& each) { return each.param.kind; });

std::vector<NoticeDuringRun> siteNotices() {
    std::vector<NoticeDuringRun> notices;
    for (auto& notice : noticesDuringRun())
        if (notice.kind == "PopupWebsites" || notice.kind == "HttpWebsites")
            notices.push_back(std::move(notice));
    return notices;
}

class SiteTakenBackAfterApplyTest : public NoticesFromAnotherThreadTest {};

// A site the laptop allowed while another device removed it: the server's removal wins the run,
// which takes it off the laptop's list. Right after that apply the user allows the site again
// from another thread, and the host queues a row that equals, byte for byte, the one the run
// read. That is the user's last word, newer than the pull: it stays queued, goes up with the next
// run, and both devices end allowing the site.
TEST_P(SiteTakenBackAfterApplyTest, StaysQueuedAndBothDevicesEndAllowingTheSite) {
    const SynchronizerKind kind = kindNamed(notice().kind);
    notice().change(laptop, receiver);
    const auto rowRead = notice().pending(laptop);
    ASSERT_TRUE(rowRead.has_value());
    WireItem removal = *notice().serverVersion;
    removal.isDeleted = true;
    server.state().appendItems(LocalSyncServer::kProfileId, {*notice().serverVersion, removal});
    bool takenBack = false;
    laptop.performer = std::make_shared<AppliersCallingBack>(
        laptop.host,
        [&] {
            if (std::exchange(takenBack, true)) return;
            std::thread([&] { notice().change(laptop, receiver); }).join();
        },
        CallBack::AfterApply);

    ASSERT_TRUE(kind.make(laptop).performSync());

    ASSERT_TRUE(takenBack);
    EXPECT_FALSE(notice().hostHoldsRewrite(laptop));
    const auto waiting = notice().pending(laptop);
    ASSERT_TRUE(waiting.has_value()) << "the user's last change was dropped without being pushed";
    EXPECT_EQ(waiting->payload, rowRead->payload);
    EXPECT_EQ(waiting->isDeleted, rowRead->isDeleted);

    ASSERT_NO_FATAL_FAILURE(syncBothDevicesAgain(kind));
    const auto last = lastOnServer(kind.entity);
    ASSERT_TRUE(last.has_value());
    EXPECT_FALSE(last->isDeleted);
    EXPECT_FALSE(notice().hostHoldsRewrite(laptop));
    EXPECT_FALSE(notice().hostHoldsRewrite(phone));
}

INSTANTIATE_TEST_SUITE_P(Outboxes, SiteTakenBackAfterApplyTest, ::testing::ValuesIn(siteNotices()),
                         [](const auto& each) { return each.param.kind; });

// Calls back once at each of the run's log lines that it is given a call for.
class LoggerCallingBackAt final : public client::ClientLogger {
public:
    explicit LoggerCallingBackAt(std::vector<std::pair<std::string, std::function<void()>>> calls)
        : calls_(std::move(calls)) {}
    bool shouldPrintLogs() const override { return true; }
    void onLogEvent(client::LogLevel, const std::string& message) override {
        for (auto& [at, call] : calls_)
            if (message == at && call) std::exchange(call, nullptr)();
    }

private:
    std::vector<std::pair<std::string, std::function<void()>>> calls_;
};

// The user changes an item on the laptop, while another device's opposite version of it waits on
// the server: for a setting, the other value; for a site, its removal.
struct ChangedAwayAndBack {
    const char* name;
    std::string kind;
    // The user changes the item away and back while the laptop's run is under way: away before
    // the run applies the server's version, back after that; otherwise both before the run.
    bool aroundTheApply;
};

void PrintTo(const ChangedAwayAndBack& row, std::ostream* out) {
    *out << row.name;
}

const NoticeDuringRun& noticeOfKind(const std::string& kind) {
    static const std::vector<NoticeDuringRun> notices = noticesDuringRun();
    for (const auto& notice : notices)
        if (notice.kind == kind) return notice;
    throw std::invalid_argument("no notice of kind " + kind);
}

// The opposite version: the rewrite's value, made by another device.
std::vector<WireItem> oppositeServerVersions(const NoticeDuringRun& notice) {
    if (notice.serverVersion) {
        WireItem removal = *notice.serverVersion;
        removal.isDeleted = true;
        return {*notice.serverVersion, removal};
    }
    const data::entity::Setting off(notice.uuid, data::entity::SettingType::BoolType, "false");
    return {WireItem{notice.uuid, data::EntityTypeName::SETTING, data::adapter::toJsonString(off)}};
}

class ChangedAwayAndBackTest : public NoticesDuringRunFixture<ChangedAwayAndBack> {
protected:
    const NoticeDuringRun& notice() const override { return noticeOfKind(GetParam().kind); }
};

// Where the user's change stands when the run begins, the server's version wins it. Where the
// user changes it away and back during the run, the change is newer than the pull: the host keeps
// it, the next run pushes it, and both devices and the server end with it. Either way no device
// is left on a value the others do not hold.
TEST_P(ChangedAwayAndBackTest, EveryDeviceEndsOnOneValue) {
    const SynchronizerKind kind = kindNamed(notice().kind);
    server.state().appendItems(LocalSyncServer::kProfileId, oppositeServerVersions(notice()));
    notice().change(laptop, receiver);
    const auto fromAnotherThread = [this](const auto& change) {
        return [this, &change] { std::thread([&] { change(laptop, receiver); }).join(); };
    };
    if (GetParam().aroundTheApply) {
        client::setLogger(
            std::make_shared<LoggerCallingBackAt>(std::vector<std::pair<std::string, std::function<void()>>>{
                {"Applying changes on a client...", fromAnotherThread(notice().rewrite)},
                {"Pushing data to the server...", fromAnotherThread(notice().change)}}));
    } else {
        notice().rewrite(laptop, receiver);
        notice().change(laptop, receiver);
    }

    ASSERT_TRUE(kind.make(laptop).performSync());
    client::setLogger(logger);

    const bool userWins = GetParam().aroundTheApply;
    EXPECT_EQ(notice().hostHoldsRewrite(laptop), !userWins);
    ASSERT_NO_FATAL_FAILURE(syncBothDevicesAgain(kind));
    const auto last = lastOnServer(kind.entity);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(notice().isRewrite(*last), !userWins);
    EXPECT_EQ(notice().hostHoldsRewrite(laptop), !userWins);
    EXPECT_EQ(notice().hostHoldsRewrite(phone), !userWins);
}

INSTANTIATE_TEST_SUITE_P(
    Outboxes, ChangedAwayAndBackTest,
    ::testing::Values(ChangedAwayAndBack{"SettingBeforeTheRun", "Settings", false},
                      ChangedAwayAndBack{"SettingAroundTheApply", "Settings", true},
                      ChangedAwayAndBack{"PopupSiteBeforeTheRun", "PopupWebsites", false},
                      ChangedAwayAndBack{"PopupSiteAroundTheApply", "PopupWebsites", true},
                      ChangedAwayAndBack{"HttpSiteBeforeTheRun", "HttpWebsites", false},
                      ChangedAwayAndBack{"HttpSiteAroundTheApply", "HttpWebsites", true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
