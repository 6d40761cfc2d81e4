/*
 * Tests the table's client-interface rows against two kinds of receiver: host-backed objects built
 * from the plain C functions below, and C++ implementations wrapped by newHandle. The C functions
 * share one Host record through their user data, counting calls and keeping the last arguments
 * they saw, so each test can tell which rows reached the host and with what. Each test builds a
 * receiver, views it as the interface's handle with asInterface, calls rows through kClient(), and
 * checks both the answer and the host's record. The last test gives rows a receiver of the wrong
 * class, or none, and checks the failure value and the ERROR lines that follow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/frame/handle.h"
#include "sync/capi/table_test_support.h"
#include "sync/client/log_level.h"
#include "sync/data/settings/setting_key.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/recording_logger.h"
#include "testing/host/scoped_logger.h"
#include "testing/stdout_capture.h"

// The client interfaces' members call the operation on whatever object the handle refers to:
// the objects a host builds from its C functions, and any other implementation a host holds.
namespace com::kurno::sync::capi {
namespace {
// Named, so that a unity build can put this file beside the other tests of the table.
namespace client_interface_rows {

using namespace test_support;
using client::LogLevel;

// Shorthand for the client namespace of the generated table; kImpl below reaches the host-backed
// implementations that are built from C functions.
const auto& kClient() {
    return api().root.com.kurno.sync.client;
}
const auto& kImpl() {
    return api().root.com.kurno.sync.impl;
}

// A C host: plain functions, its state behind the user data.
struct Host {
    // Counts every call into any host function. Tests reset it before each case, so a count of 0
    // proves a row answered without the host.
    int calls = 0;
    // Stays -1 unless a limit-taking function ran, which is how the cases tell apart rows that
    // pass a limit from rows that do not.
    int32_t limitSeen = -1;
    std::string levelSeen;
    std::string messageSeen;
    // The byte applyActions returns; tests change it between calls to steer the applier rows'
    // answers.
    uint8_t applierAnswer = 1;
    // Stays -1 until applyActions measures the actions list it was handed.
    int32_t actionsSeen = -1;
};

// Bookmark slot: adds one bookmark with uuid "b1". The test later reads "b1" back from the
// returned list after this function's handle has gone out of scope.
void fillBookmarks(void* userData, void* list) {
    auto& host = *static_cast<Host*>(userData);
    ++host.calls;
    const Owned bookmark(kData().entity.Bookmark.create("b1", "t", "u", nullptr, 1, 2, false, nullptr, 0));
    kUtil().addToList({list}, {bookmark.ref()});
}

// Tab slot: always adds two tabs, whatever the limit. The getTabs case passes limit 1 and expects
// size 2, which shows the row does not cut the host's list down to the limit.
void fillTabs(void* userData, void* list, int32_t limit) {
    auto& host = *static_cast<Host*>(userData);
    ++host.calls;
    host.limitSeen = limit;
    for (const char* uuid : {"t1", "t2"}) {
        const Owned tab(kData().entity.Tab.create(uuid, "t", "u", "d", "n", 0));
        kUtil().addToList({list}, {tab.ref()});
    }
}

// Password slot: counts the call and adds nothing, so the row's answer is an empty list rather
// than a null one.
void fillNothing(void* userData, void* /*list*/) {
    ++static_cast<Host*>(userData)->calls;
}

// History slot: records the limit, so the getHistory case can check that 10000 arrives unchanged.
void fillNothingUpTo(void* userData, void* /*list*/, int32_t limit) {
    auto& host = *static_cast<Host*>(userData);
    ++host.calls;
    host.limitSeen = limit;
}

// textOf turns the level object into its name, so the test compares against "WARNING" rather than
// a handle.
void logEvent(void* userData, void* level, const char* message) {
    auto& host = *static_cast<Host*>(userData);
    ++host.calls;
    host.levelSeen = textOf(level);
    host.messageSeen = message;
}

// 5000000000 is above the int32 maximum of 2147483647, so the test only passes if the profile id
// travels as a 64-bit value.
int64_t largeProfileId(void* userData) {
    ++static_cast<Host*>(userData)->calls;
    return 5000000000;
}

// Returns the same static buffer on every call. The buffer must be static so the pointer is still
// valid after return. The check mark tests that multi-byte UTF-8 arrives intact.
const char* hostToken(void* userData) {
    ++static_cast<Host*>(userData)->calls;
    static const char token[] = "tok-✓";
    return token;
}

// A string literal has static storage, so returning it is valid after the call.
const char* hostDevice(void* userData) {
    ++static_cast<Host*>(userData)->calls;
    return "device-1";
}

// Serves all three applier slots; records how many actions it received and answers the configured
// byte.
uint8_t applyActions(void* userData, void* actions) {
    auto& host = *static_cast<Host*>(userData);
    ++host.calls;
    host.actionsSeen = kUtil().listSize({actions});
    return host.applierAnswer;
}

// A handle made by one row, seen as a handle of the interface it implements.
template <class Interface>
Interface asInterface(const Owned& object) {
    return Interface{object.ref()};
}

// -1 marks a null list handle, as a failed entry returns, so a failure is not mistaken for an
// empty list of size 0.
int32_t sizeOf(const Owned& list) {
    return list.ref() == nullptr ? -1 : kUtil().listSize({list.ref()});
}

// The create arguments come in function and user-data pairs, in the order bookmarks, history,
// tabs, passwords. The cases show which row reaches which slot.
TEST(ClientDataProviderRows, ListMembersReachTheHostsFunctionsAndWebsiteMembersDoNot) {
    Host host;
    const Owned impl(kImpl().ClientDataProviderImpl.create(
        cFunction(&fillBookmarks), &host, cFunction(&fillNothingUpTo), &host, cFunction(&fillTabs), &host,
        cFunction(&fillNothing), &host));
    const auto provider = asInterface<libkurnosync_kref_com_kurno_sync_client_ClientDataProvider>(impl);
    const auto& rows = kClient().ClientDataProvider;
    // size is the expected list length, hostCalls is how many host calls the row should cause, and
    // limit is the limit the host should see (-1 when none).
    struct Case {
        const char* member;
        std::function<libkurnosync_kref_List()> call;
        int32_t size;
        int hostCalls;
        int32_t limit;
    };
    const Case cases[] = {
        {"getAllAllowedHttpWebsites", [&] { return rows.getAllAllowedHttpWebsites(provider); }, 0, 0, -1},
        {"getAllAllowedPopupWebsites", [&] { return rows.getAllAllowedPopupWebsites(provider); }, 0, 0, -1},
        {"getAllBookmarks", [&] { return rows.getAllBookmarks(provider); }, 1, 1, -1},
        {"getAllPasswords", [&] { return rows.getAllPasswords(provider); }, 0, 1, -1},
        {"getHistory", [&] { return rows.getHistory(provider, 10000); }, 0, 1, 10000},
        // Whatever the host adds comes back, also beyond the limit.
        {"getTabs", [&] { return rows.getTabs(provider, 1); }, 2, 1, 1},
    };
    // Both counters are reset per case, so each row is measured on its own and not as a running
    // total.
    for (const auto& [member, call, size, hostCalls, limit] : cases) {
        host.calls = 0;
        host.limitSeen = -1;
        const Owned list(call());
        EXPECT_EQ(sizeOf(list), size) << member;
        EXPECT_EQ(host.calls, hostCalls) << member;
        EXPECT_EQ(host.limitSeen, limit) << member;
    }
    // Beyond the count, checks that the element that comes back is the very bookmark the host
    // added.
    const Owned bookmarks(rows.getAllBookmarks(provider));
    const Owned first(kUtil().listItemAt({bookmarks.ref()}, 0));
    EXPECT_EQ(take(kData().entity.Bookmark.get_uuid({first.ref()})), "b1");
}

TEST(ClientLoggerRows, TheHostBackedLoggerHandsTheHostTheLevelNameAndNothingIsPrinted) {
    Host host;
    const Owned impl(kImpl().ClientLoggerImpl.create(cFunction(&logEvent), &host));
    const auto logger = asInterface<libkurnosync_kref_com_kurno_sync_client_ClientLogger>(impl);
    const Owned warning(kClient().LogLevel.WARNING());
    ::kurno::testing::StdoutCapture output;
    // The host-backed logger answers false here.
    EXPECT_FALSE(kClient().ClientLogger.get_shouldPrintLogs(logger));
    kClient().ClientLogger.onLogEvent(logger, {warning.ref()}, "disk nearly full ✓");
    EXPECT_EQ(output.text(), "");
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(host.levelSeen, "WARNING");
    EXPECT_EQ(host.messageSeen, "disk nearly full ✓");
}

// A logger the host implements in C++ gets the same calls, and answers for itself.
TEST(ClientLoggerRows, AnyLoggerImplementationReceivesTheEventUnprinted) {
    // The recorder is built with true, and get_shouldPrintLogs below answers that value. Even so
    // the row prints nothing, and an empty message is still delivered as one event.
    const auto recorder = std::make_shared<::kurno::testing::RecordingLogger>(true);
    const Owned object(newHandle(recorder));
    const auto logger = asInterface<libkurnosync_kref_com_kurno_sync_client_ClientLogger>(object);
    const Owned error(kClient().LogLevel.ERROR());
    ::kurno::testing::StdoutCapture output;
    EXPECT_TRUE(kClient().ClientLogger.get_shouldPrintLogs(logger));
    kClient().ClientLogger.onLogEvent(logger, {error.ref()}, "");
    EXPECT_EQ(output.text(), "");
    ASSERT_EQ(recorder->events().size(), 1U);
    EXPECT_EQ(recorder->events()[0], (::kurno::testing::RecordingLogger::Event{LogLevel::ERROR, ""}));
}

// Writes LARGE and true first, then reads. REGULAR and false come back anyway, so the host-backed
// settings ignore what is written.
TEST(ClientSettingsRows, TheHostBackedSettingsAnswerTheirFixedValuesWhateverIsWritten) {
    const Owned impl(kImpl().ClientSettingsImpl.create());
    const auto settings = asInterface<libkurnosync_kref_com_kurno_sync_client_ClientSettings>(impl);
    const auto& rows = kClient().ClientSettings;
    const Owned large(kData().settings.FontSize.LARGE());
    rows.set_fontSize(settings, {large.ref()});
    rows.set_showQrScannedEnabled(settings, true);
    struct Case {
        const char* member;
        std::function<void*()> read;
        const char* text;
    };
    const Case cases[] = {
        {"get_fontSize", [&] { return rows.get_fontSize(settings).ref; }, "REGULAR"},
        {"get_searchEngine", [&] { return rows.get_searchEngine(settings).ref; }, "KURNO_FIND"},
        {"get_speedDialTheme", [&] { return rows.get_speedDialTheme(settings).ref; }, "KURNO"},
    };
    for (const auto& [member, read, text] : cases) {
        const Owned value(read());
        EXPECT_EQ(textOf(value.ref()), text) << member;
    }
    EXPECT_FALSE(rows.get_showQrScannedEnabled(settings));

    // The unsupported keys are every declared SettingKey, compared index by index, so their order
    // must match the declaration order.
    const Owned keys(rows.getUnsupportedSettingKeys(settings));
    const auto& declared = util::EnumDescriptor<data::settings::SettingKey>::names;
    ASSERT_EQ(sizeOf(keys), static_cast<int32_t>(declared.size()));
    for (int32_t index = 0; index < sizeOf(keys); ++index) {
        const Owned key(kUtil().listItemAt({keys.ref()}, index));
        EXPECT_EQ(textOf(key.ref()), declared[static_cast<size_t>(index)]) << index;
    }
}

// Settings a host keeps in C++ are read and written through the same rows.
TEST(ClientSettingsRows, AnySettingsImplementationIsReadAndWritten) {
    // The fake keeps written values and counts setter calls. Only FONT_SIZE is marked unsupported,
    // so the list below must have exactly that one key.
    const auto fake = std::make_shared<::kurno::testing::FakeClientSettings>();
    fake->unsupportedSettingKeys = {data::settings::SettingKey::FONT_SIZE};
    const Owned object(newHandle(fake));
    const auto settings = asInterface<libkurnosync_kref_com_kurno_sync_client_ClientSettings>(object);
    const auto& rows = kClient().ClientSettings;
    const Owned large(kData().settings.FontSize.LARGE());
    rows.set_fontSize(settings, {large.ref()});
    rows.set_uxImprovementProgramEnabled(settings, true);
    const Owned fontSize(rows.get_fontSize(settings));
    EXPECT_EQ(textOf(fontSize.ref()), "LARGE");
    EXPECT_TRUE(rows.get_uxImprovementProgramEnabled(settings));
    EXPECT_TRUE(fake->values.uxImprovementProgramEnabled);
    // A count of 1 shows that the single write reached the setter once, with no extra calls.
    EXPECT_EQ(fake->setterCalls("uxImprovementProgramEnabled"), 1);
    const Owned keys(rows.getUnsupportedSettingKeys(settings));
    ASSERT_EQ(sizeOf(keys), 1);
    const Owned key(kUtil().listItemAt({keys.ref()}, 0));
    EXPECT_EQ(textOf(key.ref()), "FONT_SIZE");
}

// The four host calls expected at the end are one id, two tokens and one device id. Two token
// reads at different addresses show that each answer is a separate copy of the host's static
// buffer.
TEST(ProfileInfoProviderRows, AnswersAreTheHostsAskedEveryTimeAndEachTextIsANewCopy) {
    Host host;
    const Owned impl(kImpl().ProfileInfoProviderImpl.create(
        cFunction(&largeProfileId), &host, cFunction(&hostToken), &host, cFunction(&hostDevice), &host));
    const auto profile = asInterface<libkurnosync_kref_com_kurno_sync_client_ProfileInfoProvider>(impl);
    const auto& rows = kClient().ProfileInfoProvider;
    EXPECT_EQ(rows.getProfileId(profile), 5000000000);
    const char* first = rows.getProfileToken(profile);
    const char* second = rows.getProfileToken(profile);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(static_cast<const void*>(first), static_cast<const void*>(second));
    EXPECT_EQ(take(first), "tok-✓");
    EXPECT_EQ(take(second), "tok-✓");
    EXPECT_EQ(take(rows.getDeviceId(profile)), "device-1");
    EXPECT_EQ(host.calls, 4);
}

// The three applier slots are bookmark, history and password, all on applyActions. The two website
// rows answer false without calling the host, so the calls total three, and an empty list gives
// actionsSeen 0.
TEST(SyncActionsPerformerRows, WebsiteAppliersCallNoHostAndTheOthersAnswerTheHostsByte) {
    Host host;
    host.applierAnswer = 2;  // any byte but 0 counts as applied
    const Owned impl(kImpl().SyncActionsPerformerImpl.create(
        cFunction(&applyActions), &host, cFunction(&applyActions), &host, cFunction(&applyActions), &host));
    const auto performer = asInterface<libkurnosync_kref_com_kurno_sync_client_SyncActionsPerformer>(impl);
    const auto& rows = kClient().SyncActionsPerformer;
    const Owned empty(kUtil().newList());
    EXPECT_FALSE(rows.applyAllowedHttpWebsitesActions(performer, {empty.ref()}));
    EXPECT_FALSE(rows.applyAllowedPopupWebsitesActions(performer, {empty.ref()}));
    EXPECT_EQ(host.calls, 0);
    EXPECT_TRUE(rows.applyBookmarkActions(performer, {empty.ref()}));
    EXPECT_TRUE(rows.applyHistoryActions(performer, {empty.ref()}));
    host.applierAnswer = 0;
    EXPECT_FALSE(rows.applyPasswordActions(performer, {empty.ref()}));
    EXPECT_EQ(host.calls, 3);
    EXPECT_EQ(host.actionsSeen, 0);
}

// A receiver of a class that does not implement the row's interface, or none at all, fails the
// entry with one ERROR line and its failure value.
TEST(ClientInterfaceRows, AReceiverThatIsNotTheInterfacesFailsTheEntry) {
    // A settings object stands in as a receiver of the wrong class for both the profile and the
    // data-provider rows.
    const Owned settings(kImpl().ClientSettingsImpl.create());
    ::kurno::testing::ScopedLogger logs;
    // The failure value is 0 for an int64 row, "<NULL>" for a text row given a null receiver, and
    // a null list for a list row.
    EXPECT_EQ(kClient().ProfileInfoProvider.getProfileId({settings.ref()}), 0);
    EXPECT_EQ(take(kClient().ProfileInfoProvider.getDeviceId({nullptr})), "<NULL>");
    const Owned list(kClient().ClientDataProvider.getAllBookmarks({settings.ref()}));
    EXPECT_EQ(list.ref(), nullptr);
    // One ERROR event for each of the three failing calls. The first one names the row by its full
    // table path.
    ASSERT_EQ(logs.recorder().events().size(), 3U);
    for (const auto& event : logs.recorder().events())
        EXPECT_EQ(event.level, LogLevel::ERROR) << event.message;
    EXPECT_NE(logs.recorder().events()[0].message.find(
                  "root.com.kurno.sync.client.ProfileInfoProvider.getProfileId"),
              std::string::npos);
}

}  // namespace client_interface_rows
}  // namespace
}  // namespace com::kurno::sync::capi
