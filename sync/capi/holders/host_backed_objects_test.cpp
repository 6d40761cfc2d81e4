/*
 * Tests the host-backed impl objects through the C table, using a fake C host whose plain
 * functions reach a Host struct through their user data pointer. Each test creates an object with
 * the host's functions and &host, calls its members through kImpl(), and then checks two things:
 * what the Host recorded, and what came back. Calls counted in Host::calls also drive answerText,
 * so the order of calls within a test matters. Failure cases capture the library's log with a
 * ScopedLogger and expect exactly one ERROR line per failed operation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/holders/host_backed_bindings.h"
#include "sync/capi/table_test_support.h"
#include "sync/client/log_level.h"
#include "sync/impl/remote_devices_manager.h"
#include "testing/host/scoped_logger.h"

namespace com::kurno::sync::capi {
namespace {

using namespace test_support;
using client::LogLevel;

// Shortcut to the impl part of the api table, from which every object here is created and called.
const auto& kImpl() {
    return api().root.com.kurno.sync.impl;
}

// A C host as a browser writes one: plain functions, its state behind the user data.
struct Host {
    // Counts every callback of this Host. answerText also uses it as the index into textAnswers.
    int calls = 0;
    // Stays -1 until a fill function runs, then holds the limit of the latest fill.
    int32_t limitSeen = -1;
    std::vector<std::string> uuidsToAdd;
    // Makes fillHistory add Tab records to the history list, so the engine meets an element of the
    // wrong class.
    bool addTabInstead = false;
    std::string levelSeen;
    std::string messageSeen;
    int32_t actionsSeen = -1;
    // The byte applyActions answers. Any non-zero value is expected to count as applied.
    uint8_t applierAnswer = 1;
    // The n-th call of answerText, counted over all of this Host's callbacks, answers entry n.
    // at() throws past the end.
    std::vector<const char*> textAnswers;
};

// Records the limit and appends one record per uuid in uuidsToAdd. Adding more than the limit is
// allowed, since the host decides what it adds.
void fillHistory(void* userData, void* list, int32_t limit) {
    auto& host = *static_cast<Host*>(userData);
    ++host.calls;
    host.limitSeen = limit;
    for (const auto& uuid : host.uuidsToAdd) {
        // A Tab here is what the wrong-class failure case relies on. Otherwise the record is a
        // History with the uuid as given.
        const Owned record(host.addTabInstead
                               ? kData().entity.Tab.create(uuid.c_str(), "t", "u", "d", "n", 0).ref
                               : kData().entity.History.create(uuid.c_str(), "t", "u", 1).ref);
        kUtil().addToList({list}, {record.ref()});
    }
}

// Like fillHistory but always adds Tab records, so the history and tab answers of one provider can
// be compared with the same uuid list.
void fillTabs(void* userData, void* list, int32_t limit) {
    auto& host = *static_cast<Host*>(userData);
    ++host.calls;
    host.limitSeen = limit;
    for (const auto& uuid : host.uuidsToAdd) {
        const Owned record(kData().entity.Tab.create(uuid.c_str(), "t", "u", "d", "n", 0));
        kUtil().addToList({list}, {record.ref()});
    }
}

// Matches the two-argument signature of the unlimited fills, bookmarks and passwords, and adds
// nothing.
void fillNothing(void* userData, void* /*list*/) {
    ++static_cast<Host*>(userData)->calls;
}

// The level arrives as a handle; textOf turns it into its name, such as "WARNING".
void logEvent(void* userData, void* level, const char* message) {
    auto& host = *static_cast<Host*>(userData);
    ++host.calls;
    host.levelSeen = textOf(level);
    // Copies the message so it stays readable after the callback returns.
    host.messageSeen = message;
}

uint8_t applyActions(void* userData, void* actions) {
    auto& host = *static_cast<Host*>(userData);
    ++host.calls;
    // Stores only the size of the action list, which is enough to show an empty list still reached
    // the host.
    host.actionsSeen = kUtil().listSize({actions});
    return host.applierAnswer;
}

const char* answerText(void* userData) {
    auto& host = *static_cast<Host*>(userData);
    // Reads the answer before counting the call. The first call therefore gets index 0: for
    // {"token", "", "device"} the calls answer in that order.
    const char* answer = host.textAnswers.at(static_cast<size_t>(host.calls));
    ++host.calls;
    return answer;
}

// A fixed id, so the test can tell the host's answer came back unchanged.
int64_t answerProfileId(void* userData) {
    ++static_cast<Host*>(userData)->calls;
    return 42;
}

// Walks the list by index and collects each element's uuid with the given reader.
std::vector<std::string> uuidsOf(void* list, const std::function<const char*(void*)>& uuidOf) {
    std::vector<std::string> uuids;
    // The size is asked again on every iteration.
    for (int32_t index = 0; index < kUtil().listSize({list}); ++index) {
        const Owned element(kUtil().listItemAt({list}, index));
        uuids.push_back(take(uuidOf(element.ref())));
    }
    return uuids;
}

// The engine asks for at most so many, but whatever the host adds is what it gets, in order.
TEST(HostBackedProvider, TheLimitReachesTheHostAndEveryAddedRecordComesBackInOrder) {
    // Each case pairs a limit with the records the host adds. The expected result is always
    // exactly what was added.
    struct Case {
        const char* what;
        int32_t limit;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {"fewer than the limit", 10000, {"h1", "h2"}},
        {"more than the limit", 2, {"h1", "h2", "h3"}},
        {"nothing at all", 100, {}},
    };
    for (const auto& [what, limit, added] : cases) {
        Host host;
        host.uuidsToAdd = added;
        // Bookmark and password functions are NULL. getHistory and getTabs do not need them, and
        // construction checks nothing.
        const Owned provider(kImpl().ClientDataProviderImpl.create(
            nullptr, nullptr, cFunction(&fillHistory), &host, cFunction(&fillTabs), &host, nullptr, nullptr));
        using Provider = libkurnosync_kref_com_kurno_sync_impl_ClientDataProviderImpl;
        const Owned history(kImpl().ClientDataProviderImpl.getHistory(provider.as<Provider>(), limit));
        // limitSeen holds the limit of the history call, because the tab call has not happened
        // yet.
        EXPECT_EQ(host.limitSeen, limit) << what;
        EXPECT_EQ(uuidsOf(history.ref(), [](void* ref) { return kData().entity.History.get_uuid({ref}); }),
                  added)
            << what;
        const Owned tabs(kImpl().ClientDataProviderImpl.getTabs(provider.as<Provider>(), limit));
        // One history fill plus one tab fill. No other host function was called.
        EXPECT_EQ(host.calls, 2) << what;
        EXPECT_EQ(uuidsOf(tabs.ref(), [](void* ref) { return kData().entity.Tab.get_uuid({ref}); }), added)
            << what;
    }
}

// A desktop host keeps no per-site lists: those members never call it, and the empty list they
// answer is the shared one, which nobody can add to.
TEST(HostBackedProvider, WebsiteMembersCallNoHostAndTheirListTakesNoAdditions) {
    Host host;
    // Every host function is present, so a count of 0 below shows the website members consulted
    // none of them.
    const Owned provider(
        kImpl().ClientDataProviderImpl.create(cFunction(&fillNothing), &host, cFunction(&fillHistory), &host,
                                              cFunction(&fillTabs), &host, cFunction(&fillNothing), &host));
    using Provider = libkurnosync_kref_com_kurno_sync_impl_ClientDataProviderImpl;
    const Owned http(kImpl().ClientDataProviderImpl.getAllAllowedHttpWebsites(provider.as<Provider>()));
    const Owned popup(kImpl().ClientDataProviderImpl.getAllAllowedPopupWebsites(provider.as<Provider>()));
    EXPECT_EQ(host.calls, 0);
    // The logger is installed after both lists were obtained. The one event counted below can then
    // only come from the refused addition.
    const Owned text(kUtil().stringToObject("x"));
    ::kurno::testing::ScopedLogger logs;
    kUtil().addToList({http.ref()}, {text.ref()});
    // The addition was refused, so the list stays empty. The popup list, being the same shared
    // empty list, is empty as well.
    EXPECT_EQ(kUtil().listSize({http.ref()}), 0);
    EXPECT_EQ(kUtil().listSize({popup.ref()}), 0);
    EXPECT_EQ(logs.recorder().events().size(), 1U);
}

TEST(HostBackedLogger, TheLevelArrivesAsItsNameAndAnEmptyMessageAsAnEmptyText) {
    Host host;
    // A non-empty start value, so an empty message overwriting it can be seen.
    host.messageSeen = "unset";
    const Owned logger(kImpl().ClientLoggerImpl.create(cFunction(&logEvent), &host));
    using Logger = libkurnosync_kref_com_kurno_sync_impl_ClientLoggerImpl;
    // The logger answers false here without asking the host, since the call count below is 1 after
    // exactly one log event.
    EXPECT_FALSE(kImpl().ClientLoggerImpl.get_shouldPrintLogs(logger.as<Logger>()));
    const Owned warning(api().root.com.kurno.sync.client.LogLevel.WARNING());
    // An empty message must arrive as an empty text, not as NULL.
    kImpl().ClientLoggerImpl.onLogEvent(logger.as<Logger>(), {warning.ref()}, "");
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(host.levelSeen, "WARNING");
    EXPECT_EQ(host.messageSeen, "");
}

TEST(HostBackedSettings, WritesAreDroppedAndEveryKeyIsUnsupported) {
    const auto& settingsApi = kImpl().ClientSettingsImpl;
    const auto& vocabulary = kData().settings;
    // Settings are created with no host functions at all.
    const Owned settings(settingsApi.create());
    using Settings = libkurnosync_kref_com_kurno_sync_impl_ClientSettingsImpl;
    const auto self = settings.as<Settings>();
    const Owned large(vocabulary.FontSize.LARGE());
    // Both writes are accepted and dropped: the getters below still answer their defaults.
    settingsApi.set_fontSize(self, {large.ref()});
    settingsApi.set_adBlockEnabled(self, true);
    const Owned fontSize(settingsApi.get_fontSize(self));
    EXPECT_EQ(textOf(fontSize.ref()), "REGULAR");
    EXPECT_FALSE(settingsApi.get_adBlockEnabled(self));
    const Owned engine(settingsApi.get_searchEngine(self));
    EXPECT_EQ(textOf(engine.ref()), "KURNO_FIND");
    const Owned theme(settingsApi.get_speedDialTheme(self));
    EXPECT_EQ(textOf(theme.ref()), "KURNO");

    const Owned first(settingsApi.get_newsSettings(self));
    const Owned second(settingsApi.get_newsSettings(self));
    using News = libkurnosync_kref_com_kurno_sync_data_settings_NewsSettings;
    // Two reads give equal news settings in distinct handles, so each read builds a new object.
    EXPECT_TRUE(vocabulary.NewsSettings.equals(first.as<News>(), {second.ref()}));
    EXPECT_NE(first.ref(), second.ref());

    const Owned keys(settingsApi.getUnsupportedSettingKeys(self));
    // The whole key list is reported unsupported. ASSERT stops here before listItemAt is called on
    // a shorter list.
    ASSERT_EQ(kUtil().listSize({keys.ref()}), 30);
    const Owned firstKey(kUtil().listItemAt({keys.ref()}, 0));
    EXPECT_EQ(textOf(firstKey.ref()), "AD_BLOCK_ENABLED");  // the first declared
}

// Any byte but 0 counts as applied; the list reaches the host even when empty.
TEST(HostBackedPerformer, TheAnswerByteDecidesAndAnEmptyListStillReachesTheHost) {
    struct Case {
        uint8_t answer;
        bool applied;
    };
    // 2 is included to show that the test is for non-zero, not for exactly 1.
    for (const auto& [answer, applied] : {Case{2, true}, Case{1, true}, Case{0, false}}) {
        Host host;
        host.applierAnswer = answer;
        const Owned performer(kImpl().SyncActionsPerformerImpl.create(cFunction(&applyActions), &host,
                                                                      cFunction(&applyActions), &host,
                                                                      cFunction(&applyActions), &host));
        using Performer = libkurnosync_kref_com_kurno_sync_impl_SyncActionsPerformerImpl;
        // A list made by the library, with no elements.
        const Owned empty(kUtil().newList());
        EXPECT_EQ(
            kImpl().SyncActionsPerformerImpl.applyHistoryActions(performer.as<Performer>(), {empty.ref()}),
            applied)
            << int{answer};
        // The host still received the list, and with size 0.
        EXPECT_EQ(host.actionsSeen, 0);
        // This applier has no host function. It answers false and leaves host.calls at the single
        // history call.
        EXPECT_FALSE(kImpl().SyncActionsPerformerImpl.applyAllowedHttpWebsitesActions(
            performer.as<Performer>(), {empty.ref()}));
        EXPECT_EQ(host.calls, 1) << int{answer};
    }
}

TEST(HostBackedProfile, AnswersAreAskedEveryTimeAndCopied) {
    Host host;
    // Answers are taken by call index across every callback of this Host. answerProfileId also
    // counts, so it is called last to keep the text answers in order.
    host.textAnswers = {"token", "", "device"};
    const Owned profile(kImpl().ProfileInfoProviderImpl.create(
        cFunction(&answerProfileId), &host, cFunction(&answerText), &host, cFunction(&answerText), &host));
    using Profile = libkurnosync_kref_com_kurno_sync_impl_ProfileInfoProviderImpl;
    // A new host call each time: the second call gets "" rather than a stored "token".
    EXPECT_EQ(take(kImpl().ProfileInfoProviderImpl.getProfileToken(profile.as<Profile>())), "token");
    EXPECT_EQ(take(kImpl().ProfileInfoProviderImpl.getProfileToken(profile.as<Profile>())), "");
    EXPECT_EQ(take(kImpl().ProfileInfoProviderImpl.getDeviceId(profile.as<Profile>())), "device");
    EXPECT_EQ(kImpl().ProfileInfoProviderImpl.getProfileId(profile.as<Profile>()), 42);
    // Two token calls, one device id call and one profile id call: every query reached the host.
    EXPECT_EQ(host.calls, 4);
}

// A NULL host function, a NULL text answer or a record of the wrong class fails only that
// operation, with one ERROR line; nothing is checked when the object is made, and the next call
// with good answers works.
TEST(HostBackedObjects, ABrokenHostAnswerFailsTheOperationAndTheNextGoodOneWorks) {
    Host host;
    // A separate Host for the profile, so its textAnswers index is not shifted by calls counted on
    // the provider's host.
    Host profileHost;
    // The first token call answers NULL and fails. The call after the loop gets index 1, "token".
    profileHost.textAnswers = {nullptr, "token"};
    host.uuidsToAdd = {"h1"};
    host.addTabInstead = true;
    using Provider = libkurnosync_kref_com_kurno_sync_impl_ClientDataProviderImpl;
    using Profile = libkurnosync_kref_com_kurno_sync_impl_ProfileInfoProviderImpl;
    using Performer = libkurnosync_kref_com_kurno_sync_impl_SyncActionsPerformerImpl;
    using Logger = libkurnosync_kref_com_kurno_sync_impl_ClientLoggerImpl;
    // Only the history function exists, so a bookmarks call meets a NULL function.
    const Owned provider(kImpl().ClientDataProviderImpl.create(nullptr, &host, cFunction(&fillHistory), &host,
                                                               nullptr, &host, nullptr, &host));
    const Owned profile(kImpl().ProfileInfoProviderImpl.create(nullptr, &profileHost, cFunction(&answerText),
                                                               &profileHost, nullptr, &profileHost));
    // Every applier is NULL.
    const Owned performer(
        kImpl().SyncActionsPerformerImpl.create(nullptr, &host, nullptr, &host, nullptr, &host));
    const Owned logger(kImpl().ClientLoggerImpl.create(nullptr, &host));
    const Owned empty(kUtil().newList());
    const Owned info(api().root.com.kurno.sync.client.LogLevel.INFO());
    struct Case {
        const char* what;
        std::function<bool()> failsWithItsValue;
        const char* member;
        const char* reason;
    };
    // Every failure line starts with this prefix, then the member and " failed: ".
    const std::string impl = "root.com.kurno.sync.impl.";
    const Case cases[] = {
        {"NULL bookmarks function",
         [&] {
             // A failed list member answers a NULL handle.
             return Owned(kImpl().ClientDataProviderImpl.getAllBookmarks(provider.as<Provider>())).ref() ==
                    nullptr;
         },
         "ClientDataProviderImpl.getAllBookmarks", "getAllBookmarksCImpl is NULL"},
        {"a tab added to the history",
         [&] {
             return Owned(kImpl().ClientDataProviderImpl.getHistory(provider.as<Provider>(), 5)).ref() ==
                    nullptr;
         },
         "ClientDataProviderImpl.getHistory", "com.kurno.sync.data.entity.History is expected"},
        {"NULL token",
         [&] {
             // textOfOwned-style output: a NULL text answer shows up as "<NULL>".
             return take(kImpl().ProfileInfoProviderImpl.getProfileToken(profile.as<Profile>())) == "<NULL>";
         },
         "ProfileInfoProviderImpl.getProfileToken", "getProfileTokenCImpl answered NULL"},
        {"NULL device id function",
         [&] { return take(kImpl().ProfileInfoProviderImpl.getDeviceId(profile.as<Profile>())) == "<NULL>"; },
         "ProfileInfoProviderImpl.getDeviceId", "getDeviceIdCImpl is NULL"},
        {"NULL profile id function",
         [&] { return kImpl().ProfileInfoProviderImpl.getProfileId(profile.as<Profile>()) == 0; },
         "ProfileInfoProviderImpl.getProfileId", "getProfileIdCImpl is NULL"},
        {"NULL applier",
         [&] {
             return !kImpl().SyncActionsPerformerImpl.applyPasswordActions(performer.as<Performer>(),
                                                                           {empty.ref()});
         },
         "SyncActionsPerformerImpl.applyPasswordActions", "applyPasswordActionsCImpl is NULL"},
        {"a list of texts given as actions",
         [&] {
             const Owned text(kUtil().stringToObject("x"));
             const Owned list(kUtil().newList());
             kUtil().addToList({list.ref()}, {text.ref()});
             // A performer whose appliers exist, so the failure comes from the element's class and
             // not from a missing function. host.calls staying at 1 shows applyActions was never
             // reached.
             const Owned good(kImpl().SyncActionsPerformerImpl.create(cFunction(&applyActions), &host,
                                                                      cFunction(&applyActions), &host,
                                                                      cFunction(&applyActions), &host));
             return !kImpl().SyncActionsPerformerImpl.applyBookmarkActions(good.as<Performer>(),
                                                                           {list.ref()});
         },
         "SyncActionsPerformerImpl.applyBookmarkActions", "BookmarkSyncAction is expected"},
        {"NULL log function",
         [&] {
             // The logger has no host function. The call returns nothing, and the check is only
             // the ERROR line it leaves.
             kImpl().ClientLoggerImpl.onLogEvent(logger.as<Logger>(), {info.ref()}, "m");
             return true;
         },
         "ClientLoggerImpl.onLogEvent", "onLogEventCImpl is NULL"},
    };
    for (const auto& [what, failsWithItsValue, member, reason] : cases) {
        ::kurno::testing::ScopedLogger logs;
        EXPECT_TRUE(failsWithItsValue()) << what;
        ASSERT_EQ(logs.recorder().events().size(), 1U) << what;
        const auto& event = logs.recorder().events().front();
        EXPECT_EQ(event.level, LogLevel::ERROR) << what;
        // rfind with position 0 tests that the message starts with the prefix.
        EXPECT_EQ(event.message.rfind(impl + member + " failed: ", 0), 0U) << what << ": " << event.message;
        EXPECT_NE(event.message.find(reason), std::string::npos) << what << ": " << event.message;
    }
    // The only call was the history fill with the tab; neither performer's applier ran.
    EXPECT_EQ(host.calls, 1);  // the history filled once; no applier called
    EXPECT_EQ(profileHost.calls, 1);
    // The failed token call did not break the object: the next call gets the host's next answer.
    EXPECT_EQ(take(kImpl().ProfileInfoProviderImpl.getProfileToken(profile.as<Profile>())), "token");
}

// Collects the pushed devices' uuids, then tries to add a text to the pushed list. The library
// must refuse that addition.
void devicesUpdated(void* userData, void* devices) {
    auto& host = *static_cast<Host*>(userData);
    ++host.calls;
    host.uuidsToAdd = uuidsOf(devices, [](void* device) {
        const Owned info(kData().provider.RemoteDevice.get_deviceInfo({device}));
        return kData().provider.DeviceInfo.get_deviceUuid({info.ref()});
    });
    // The shared empty list takes no additions; a list of the library's own is read-only too.
    const Owned text(kUtil().stringToObject("x"));
    kUtil().addToList({devices}, {text.ref()});
}

// Each new value is stored first and then pushed; an absent one reaches the host as an empty list
// and stays absent.
TEST(RemoteDevices, EachNewValueIsPushedAndAnAbsentOneArrivesEmpty) {
    Host host;
    // Built directly with the table's handles and a default HolderLiveness.
    impl::RemoteDevicesManager manager(tableHostHandles(), cFunction(&devicesUpdated), &host,
                                       impl::HolderLiveness{});
    const data::entity::RemoteDevice laptop(data::entity::DeviceInfo("laptop", "Laptop"), {});
    ::kurno::testing::ScopedLogger logs;
    // Logs from the refused addition in devicesUpdated go to the captured logger, not the console.
    manager.onRemoteTabsUpdated({laptop});
    // The value is pushed within the same call, so the host has already seen it here.
    EXPECT_EQ(host.uuidsToAdd, std::vector<std::string>{"laptop"});
    ASSERT_TRUE(manager.remoteDevices().has_value());
    EXPECT_EQ(manager.remoteDevices()->size(), 1U);

    // A non-empty start value, so an empty push overwriting it is visible.
    host.uuidsToAdd = {"unset"};
    manager.setRemoteDevices(std::nullopt);
    // An absent value reaches the host as an empty list and stays absent in the manager.
    EXPECT_EQ(host.uuidsToAdd, std::vector<std::string>{});
    EXPECT_FALSE(manager.remoteDevices().has_value());
    // One push per set value, the absent one included.
    EXPECT_EQ(host.calls, 2);
}

}  // namespace
}  // namespace com::kurno::sync::capi
