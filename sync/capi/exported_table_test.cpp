/*
 * Checks that the exported table of C entry points behaves as a host relies on. The table pointer
 * and its type records must be the same on every call and thread. Enumeration constants must sit
 * at fixed slot positions in ordinal order, and IsInstance must follow classes, bases and
 * interfaces. Boxes and lists must give back what went in, and each broken precondition must
 * answer a failure value plus exactly one ERROR line. Calls go through the test_support accessors
 * api(), kData() and kUtil(), returned handles are held in Owned, and take() and textOf() read
 * results as std::string. Tests that count log lines open a ScopedLogger before the calls they
 * check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/frame/handle.h"
#include "sync/capi/frame/list_object.h"
#include "sync/capi/table_test_support.h"
#include "sync/client/log_level.h"
#include "sync/data/model/enum.h"
#include "sync/data/settings/font_size.h"
#include "sync/data/settings/search_engine.h"
#include "sync/data/settings/setting_key.h"
#include "sync/data/settings/speed_dial_theme.h"
#include "sync/data/synchronization/action_type.h"
#include "sync/data/synchronization/encryption_error.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/encryption/disable_encryption_result.h"
#include "sync/encryption/enable_encryption_result.h"
#include "sync/encryption/encryption_status_result.h"
#include "sync/encryption/key_phrase_verification_result.h"
#include "sync/encryption/reset_encryption_result.h"
#include "sync/merge/merged_node.h"
#include "testing/host/scoped_logger.h"

namespace com::kurno::sync::capi {
namespace {

using namespace test_support;

using client::LogLevel;

// The table as the raw array of pointers a host indexes.
template <class Function>
Function slot(size_t index) {
    // Treats the table's address as an array of function pointers and indexes it, so slot n is the
    // pointer at position n counted from zero. This holds only while the table is a flat sequence
    // of function pointers, which is why the slot-based tests below catch any shift in its layout.
    return reinterpret_cast<Function>(reinterpret_cast<void (*const*)()>(&api())[index]);
}

// ------------------------------------------------------------------------------------- frame
TEST(ExportedTable, IsOneConstantTableOnEveryThread) {
    // The accessor is called twice here and once on a second thread; all three results must be one
    // non-null address, so a host may keep the pointer.
    const auto* first = libkurnosync_symbols();
    const libkurnosync_ExportedSymbols* fromThread = nullptr;
    // join() comes before the checks, so fromThread is written before it is compared.
    std::thread([&] { fromThread = libkurnosync_symbols(); }).join();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, libkurnosync_symbols());
    EXPECT_EQ(first, fromThread);
}

// Both release entries must accept NULL quietly: the logger opened above must record no event at
// all.
TEST(ExportedTable, ReleasingNullDoesNothing) {
    ::kurno::testing::ScopedLogger logs;
    api().DisposeStablePointer(nullptr);
    api().DisposeString(nullptr);
    EXPECT_TRUE(logs.recorder().events().empty());
}

TEST(ExportedTable, AnchoredEnumerationEntriesGiveTheirConstants) {
    struct Anchor {
        size_t slot;
        const char* text;
    };
    // Each pair pins one slot to the text of the constant it returns, so a moved entry fails with
    // its slot number in the message.
    const Anchor anchors[] = {{100, "INFO"},
                              {101, "WARNING"},
                              {102, "ERROR"},
                              {358, "StringType"},
                              {359, "BoolType"},
                              {430, "LARGE"},
                              {551, "REPLACE"},
                              {553, "CHANGE_UUID"},
                              {556, "ENCRYPTION_KEY_DISABLED"},
                              {738, "BOOKMARKS"},
                              {742, "PASSWORDS"},
                              {911, "Folder"},
                              {922, "UnchangedWithNewLocalStructure"}};
    for (const auto& [index, text] : anchors) {
        // Each enumeration entry takes no arguments and answers a new handle to its constant;
        // textOf gives the constant's name.
        Owned constant(slot<libkurnosync_kref_Any (*)()>(index)());
        EXPECT_EQ(textOf(constant.ref()), text) << "slot " << index;
    }
}

// The entry at slot first + n is the constant of ordinal n, for every enumeration bound here.
template <class E>
void expectEntriesInOrdinalOrder(size_t first) {
    // Slots first through first + enumCount - 1 are read. For LogLevel at 100, ordinal 0 comes
    // from slot 100 and must be named INFO, which the anchor table also requires.
    for (size_t n = 0; n < util::enumCount<E>(); ++n) {
        Owned constant(slot<libkurnosync_kref_Any (*)()>(first + n)());
        // static_cast<E>(n) only reaches every constant if the ordinals run from zero without
        // gaps.
        EXPECT_EQ(textOf(constant.ref()), util::enumName(static_cast<E>(n))) << "slot " << first + n;
    }
}

// These starts must agree with the anchors. ActionType from 551 puts REPLACE at ordinal 0 and
// CHANGE_UUID at 553 as ordinal 2. FontSize from 428 puts LARGE at 430 as ordinal 2. SyncScope
// from 738 puts PASSWORDS at 742 as ordinal 4. MergeState from 913 puts
// UnchangedWithNewLocalStructure at 922 as ordinal 9.
TEST(ExportedTable, EnumerationEntriesStandInOrdinalOrder) {
    expectEntriesInOrdinalOrder<LogLevel>(100);
    expectEntriesInOrdinalOrder<data::settings::FontSize>(428);
    expectEntriesInOrdinalOrder<data::settings::SearchEngine>(497);
    expectEntriesInOrdinalOrder<data::settings::SettingKey>(509);
    expectEntriesInOrdinalOrder<data::settings::SpeedDialTheme>(541);
    expectEntriesInOrdinalOrder<data::synchronization::ActionType>(551);
    expectEntriesInOrdinalOrder<data::synchronization::EncryptionError>(555);
    expectEntriesInOrdinalOrder<data::synchronization::SyncScope>(738);
    expectEntriesInOrdinalOrder<encryption::DisableEncryptionResult>(761);
    expectEntriesInOrdinalOrder<encryption::EnableEncryptionResult>(765);
    expectEntriesInOrdinalOrder<encryption::EncryptionStatusResult>(777);
    expectEntriesInOrdinalOrder<encryption::KeyPhraseVerificationResult>(781);
    expectEntriesInOrdinalOrder<encryption::ResetEncryptionResult>(786);
    expectEntriesInOrdinalOrder<merge::MergedNode::Kind>(910);
    expectEntriesInOrdinalOrder<merge::MergedNode::MergeState>(913);
}

// Two calls give two distinct refs, but objectOf shows both lead to one object. get_key on the
// second handle must still read the constant's key.
TEST(ExportedTable, TwoCallsOfAnEntryGiveTwoHandlesOfOneConstant) {
    const auto& settings = kData().settings;
    Owned first(settings.SettingKey.NEWS_SETTINGS_JSON());
    Owned second(settings.SettingKey.NEWS_SETTINGS_JSON());
    EXPECT_NE(first.ref(), second.ref());
    EXPECT_EQ(objectOf(first.ref()), objectOf(second.ref()));
    EXPECT_EQ(take(settings.SettingKey.get_key(
                  second.as<libkurnosync_kref_com_kurno_sync_data_settings_SettingKey>())),
              "NEWS_SETTINGS_JSON");
}

// Type records are compared by address. The same class gives one record across calls and threads,
// and different classes give different records, including the nested JsonCodec classes and two
// enumeration classes.
TEST(ExportedTable, TypeRecordsAreConstantsDistinctPerClass) {
    const auto& data = kData();
    const libkurnosync_KType* bookmark = data.entity.Bookmark._type();
    const libkurnosync_KType* fromThread = nullptr;
    std::thread([&] {
        fromThread = libkurnosync_symbols()->root.com.kurno.sync.data.entity.Bookmark._type();
    }).join();
    EXPECT_EQ(bookmark, data.entity.Bookmark._type());
    EXPECT_EQ(bookmark, fromThread);
    EXPECT_NE(bookmark, data.entity.History._type());
    EXPECT_NE(data.entity.Bookmark.JsonCodec._type(), data.entity.History.JsonCodec._type());
    EXPECT_NE(data.settings.FontSize._type(), data.settings.SearchEngine._type());
}

// -------------------------------------------------------------------------------- IsInstance
TEST(ExportedTable, IsInstanceWalksClassesBasesAndInterfaces) {
    ::kurno::testing::ScopedLogger logs;
    const auto& data = kData();
    Owned bookmark(data.entity.Bookmark.create("u", "t", "https://a", nullptr, 1, 2, false, nullptr, 0));
    // The action is wrapped straight from a C++ object with newHandle, so its dynamic class is
    // BookmarkSyncAction without going through a table entry.
    Owned action(newHandle(std::make_shared<const data::synchronization::SyncAction::BookmarkSyncAction>(
        data::synchronization::ActionType::DELETE, "u", std::nullopt)));
    Owned provider(data.api.EndpointUrlProviderImpl.create());
    Owned large(data.settings.FontSize.LARGE());

    struct Case {
        const char* what;
        void* ref;
        const libkurnosync_KType* type;
        bool expected;
    };
    const auto& sync = data.synchronization;
    // The two NULL cases answer false rather than failing, unlike the precondition cases further
    // down.
    const Case cases[] = {
        {"its own class", bookmark.ref(), data.entity.Bookmark._type(), true},
        {"another class", bookmark.ref(), data.entity.History._type(), false},
        {"a sealed base", action.ref(), sync.SyncAction._type(), true},
        {"the kind itself", action.ref(), sync.SyncAction.BookmarkSyncAction._type(), true},
        {"a sibling kind", action.ref(), sync.SyncAction.HistorySyncAction._type(), false},
        {"an enumeration it is not", action.ref(), sync.SyncScope._type(), false},
        {"an implemented interface", provider.ref(), data.api.EndpointUrlProvider._type(), true},
        {"an enumeration constant's class", large.ref(), data.settings.FontSize._type(), true},
        {"another enumeration", large.ref(), data.settings.SearchEngine._type(), false},
        {"a NULL ref", nullptr, data.entity.Bookmark._type(), false},
        {"a NULL type record", bookmark.ref(), nullptr, false},
    };
    for (const auto& [what, ref, type, expected] : cases) {
        EXPECT_EQ(api().IsInstance(ref, type), expected) << what;
    }
    // No case may log, including the NULL ref and NULL type record, so a host can probe a handle
    // with IsInstance without causing error lines.
    EXPECT_TRUE(logs.recorder().events().empty()) << "IsInstance never fails";
}

// -------------------------------------------------------------------------------------- boxes
TEST(ExportedTable, BoxesGiveBackTheirValues) {
    const auto& s = api();
    // Boxes the value with one entry and reads it back through the matching getter. The braces
    // build the getter's typed ref from the raw ref.
    auto roundTrip = [](auto create, auto read, auto value) {
        Owned box(create(value));
        return read({box.ref()});
    };
    // The values sit at the ends of their ranges (-128, INT64 min, 0xFFFF, UINT64_MAX), so any
    // narrowing or sign error in the boxing would show.
    EXPECT_EQ(roundTrip(s.createNullableByte, s.getNonNullValueOfByte, int8_t{-128}), -128);
    EXPECT_EQ(roundTrip(s.createNullableShort, s.getNonNullValueOfShort, int16_t{-300}), -300);
    EXPECT_EQ(roundTrip(s.createNullableInt, s.getNonNullValueOfInt, int32_t{-7}), -7);
    EXPECT_EQ(roundTrip(s.createNullableLong, s.getNonNullValueOfLong, std::numeric_limits<int64_t>::min()),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ(roundTrip(s.createNullableFloat, s.getNonNullValueOfFloat, 1.5F), 1.5F);
    EXPECT_EQ(roundTrip(s.createNullableDouble, s.getNonNullValueOfDouble, -0.25), -0.25);
    EXPECT_EQ(roundTrip(s.createNullableChar, s.getNonNullValueOfChar, uint16_t{0xFFFF}), 0xFFFF);
    EXPECT_TRUE(roundTrip(s.createNullableBoolean, s.getNonNullValueOfBoolean, true));
    EXPECT_EQ(roundTrip(s.createNullableUByte, s.getNonNullValueOfUByte, uint8_t{255}), 255);
    EXPECT_EQ(roundTrip(s.createNullableUShort, s.getNonNullValueOfUShort, uint16_t{65535}), 65535);
    EXPECT_EQ(roundTrip(s.createNullableUInt, s.getNonNullValueOfUInt, UINT32_MAX), UINT32_MAX);
    EXPECT_EQ(roundTrip(s.createNullableULong, s.getNonNullValueOfULong, UINT64_MAX), UINT64_MAX);
    // Unit carries no value, so only a non-null handle is required.
    Owned unit(s.createNullableUnit());
    EXPECT_NE(unit.ref(), nullptr);
}

TEST(ExportedTable, ABoolArgumentReadsOnlyItsLowestBit) {
    // A host may hand over any byte for a bool; only bit 0 counts.
    const auto create = slot<libkurnosync_kref_Boolean (*)(uint8_t)>(17);
    // With only bit 0 read, 2 (binary 10) and 0xFE read false while 3 (binary 11) reads true; a
    // plain nonzero test would fail on 2 and 0xFE.
    for (const auto& [byte, expected] :
         {std::pair{0, false}, {1, true}, {2, false}, {3, true}, {0xFE, false}}) {
        Owned box(create(static_cast<uint8_t>(byte)));
        EXPECT_EQ(api().getNonNullValueOfBoolean({box.ref()}), expected) << "byte " << byte;
    }
}

// ------------------------------------------------------------------------------------- lists
TEST(ExportedTable, ListsGrowPastTheirReservedRoom) {
    const auto& util = kUtil();
    Owned list(util.newList());
    // Two typed refs over the same handle: one for the mutating entry and one for the reading
    // entries.
    const libkurnosync_kref_MutableList mutableList{list.ref()};
    const libkurnosync_kref_List readList{list.ref()};
    EXPECT_EQ(util.listSize(readList), 0);
    // Adds the texts "0" to "10". Index 10 is then the last element, and the text form must list
    // all eleven in the order they were added.
    for (int i = 0; i < 11; ++i) {
        Owned text(util.stringToObject(std::to_string(i).c_str()));
        util.addToList(mutableList, {text.ref()});
    }
    EXPECT_EQ(util.listSize(readList), 11);
    Owned tenth(util.listItemAt(readList, 10));
    EXPECT_EQ(textOf(tenth.ref()), "10");
    EXPECT_EQ(textOf(list.ref()), "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]");
}

TEST(ExportedTable, AbsentElementsTravelAsNullRefs) {
    ::kurno::testing::ScopedLogger logs;
    const auto& util = kUtil();
    Owned list(util.newList());
    // A NULL C string becomes a NULL ref without failing or logging.
    const libkurnosync_kref_Any absent = util.stringToObject(nullptr);
    EXPECT_EQ(absent.ref, nullptr);
    // The NULL ref is stored as an element: the size becomes 1 and element 0 reads back as NULL,
    // with no log line.
    util.addToList({list.ref()}, absent);
    EXPECT_EQ(util.listSize({list.ref()}), 1);
    EXPECT_EQ(util.listItemAt({list.ref()}, 0).ref, nullptr);
    EXPECT_TRUE(logs.recorder().events().empty());
}

// -------------------------------------------------------------------------- failure values
// Each broken precondition gives the failure value of its result and one ERROR line.
TEST(ExportedTable, PreconditionsFailWithTheirFailureValueAndOneErrorLine) {
    const auto& s = api();
    const auto& util = kUtil();
    const auto& entity = kData().entity;
    Owned list(util.newList());
    // Wraps the shared empty list directly, so addToList on it must fail and leave its size at 0.
    Owned readOnly(newHandle(sharedEmptyList()));
    Owned history(entity.History.create("u", "t", "https://h", 5));
    Owned longBox(s.createNullableLong(5));
    Owned text(util.stringToObject("a"));
    // The list holds exactly one element, so index 1 is the first past the end and -1 is negative.
    util.addToList({list.ref()}, {text.ref()});

    struct Case {
        const char* what;
        // Answers whether the call returned its type's failure value: NULL for text and refs, 0
        // for integers, false for bools.
        std::function<bool()> returnsFailureValue;
        const char* member;
    };
    const Case cases[] = {
        {"NULL receiver of a getter", [&] { return entity.Bookmark.get_title({nullptr}) == nullptr; },
         "root.com.kurno.sync.data.entity.Bookmark.get_title"},
        {"NULL receiver of an int getter", [&] { return entity.Bookmark.get_order({nullptr}) == 0; },
         "root.com.kurno.sync.data.entity.Bookmark.get_order"},
        {"NULL receiver of a bool getter", [&] { return !entity.Bookmark.get_isFolder({nullptr}); },
         "root.com.kurno.sync.data.entity.Bookmark.get_isFolder"},
        {"NULL where text is required",
         [&] { return entity.History.create(nullptr, "t", "u", 1).ref == nullptr; },
         "root.com.kurno.sync.data.entity.History.create"},
        {"a handle of another class", [&] { return entity.Bookmark.get_title({history.ref()}) == nullptr; },
         "root.com.kurno.sync.data.entity.Bookmark.get_title"},
        {"a box of another kind", [&] { return s.getNonNullValueOfInt({longBox.ref()}) == 0; },
         "getNonNullValueOfInt"},
        {"an empty box", [&] { return s.getNonNullValueOfInt({nullptr}) == 0; }, "getNonNullValueOfInt"},
        {"an index past the end", [&] { return util.listItemAt({list.ref()}, 1).ref == nullptr; },
         "root.com.kurno.sync.util.listItemAt"},
        {"a negative index", [&] { return util.listItemAt({list.ref()}, -1).ref == nullptr; },
         "root.com.kurno.sync.util.listItemAt"},
        {"adding to a read-only list",
         [&] {
             util.addToList({readOnly.ref()}, {text.ref()});
             // A failed add must leave the list unchanged, which the size of 0 proves.
             return util.listSize({readOnly.ref()}) == 0;
         },
         "root.com.kurno.sync.util.addToList"},
        {"the text form of NULL", [&] { return util.objectToString({nullptr}) == nullptr; },
         "root.com.kurno.sync.util.objectToString"},
        {"a member not built yet",
         [&] { return kData().api.EndpointUrlProvider.getEndpointUrl({nullptr}) == nullptr; },
         "root.com.kurno.sync.data.api.EndpointUrlProvider.getEndpointUrl"},
    };
    // A new logger per case, so each case's lines are counted on their own.
    for (const auto& [what, returnsFailureValue, member] : cases) {
        ::kurno::testing::ScopedLogger logs;
        EXPECT_TRUE(returnsFailureValue()) << what;
        // ASSERT returns from the whole test, so a case with zero or two lines stops the remaining
        // cases.
        ASSERT_EQ(logs.recorder().events().size(), 1U) << what;
        const auto& event = logs.recorder().events().front();
        EXPECT_EQ(event.level, LogLevel::ERROR) << what;
        // rfind(prefix, 0) == 0 is a starts-with check: the line must begin with the member's
        // table path followed by " failed: ".
        EXPECT_EQ(event.message.rfind(std::string(member) + " failed: ", 0), 0U)
            << what << ": " << event.message;
    }
}

// The holder's operations fail with values of their own: an encryption result's ERROR (INVALID
// for the status) and an empty list of words, so that a host never meets a NULL result there;
// the one line logged is the holder's.
TEST(ExportedTable, HolderOperationsFailWithTheirOwnValues) {
    const auto& holder = api().root.com.kurno.sync.impl.SyncManagerHolder;
    const auto& encryption = api().root.com.kurno.sync.encryption;
    Owned words(kUtil().newList());
    const libkurnosync_kref_List wordList{words.ref()};
    struct Case {
        const char* member;
        std::function<void*()> call;
        const libkurnosync_KType* type;
        const char* text;
    };
    // Every call passes a NULL holder, yet the result must be a real handle to the kind's fallback
    // constant or to an empty list.
    const Case cases[] = {
        {"disableEncryption", [&] { return holder.disableEncryption({nullptr}).ref; },
         encryption.DisableEncryptionResult._type(), "ERROR"},
        {"enableEncryption", [&] { return holder.enableEncryption({nullptr}, wordList).ref; },
         encryption.EnableEncryptionResult._type(), "ERROR"},
        {"getEncryptionStatus", [&] { return holder.getEncryptionStatus({nullptr}).ref; },
         encryption.EncryptionStatusResult._type(), "INVALID"},
        {"resetEncryption", [&] { return holder.resetEncryption({nullptr}).ref; },
         encryption.ResetEncryptionResult._type(), "ERROR"},
        {"verifyKeyPhrase", [&] { return holder.verifyKeyPhrase({nullptr}, wordList).ref; },
         encryption.KeyPhraseVerificationResult._type(), "ERROR"},
        {"generateWordsForKeyPhrase", [&] { return holder.generateWordsForKeyPhrase({nullptr}).ref; },
         nullptr, "[]"},
    };
    for (const auto& [member, call, type, text] : cases) {
        ::kurno::testing::ScopedLogger logs;
        // The result is held before the checks, so an early ASSERT return still leaves it in
        // Owned.
        Owned result(call());
        ASSERT_EQ(logs.recorder().events().size(), 1U) << member;
        EXPECT_EQ(logs.recorder().events().front().level, LogLevel::ERROR) << member;
        // The holder's own report, not an entry line of the frame.
        EXPECT_EQ(logs.recorder().events().front().message.rfind("Sync call failed with exception\n", 0), 0U)
            << member;
        // A NULL result would make the checks below meaningless, so the case stops here.
        ASSERT_NE(result.ref(), nullptr) << member;
        // A NULL type marks the word-list case, which is checked by its size of 0 instead of its
        // class and text.
        if (type != nullptr) {
            EXPECT_TRUE(api().IsInstance(result.ref(), type)) << member;
            EXPECT_EQ(textOf(result.ref()), text) << member;
        } else {
            EXPECT_EQ(kUtil().listSize({result.ref()}), 0) << member;
        }
    }
}

TEST(ExportedTable, ArgumentsConvertInDeclarationOrder) {
    ::kurno::testing::ScopedLogger logs;
    // Both title and the third text are NULL, yet the single line names title. Conversion stops at
    // the first bad argument in declaration order.
    EXPECT_EQ(kData().entity.History.create("u", nullptr, nullptr, 1).ref, nullptr);
    ASSERT_EQ(logs.recorder().events().size(), 1U);
    EXPECT_EQ(logs.recorder().events().front().message,
              "root.com.kurno.sync.data.entity.History.create failed: NULL text for title");
}

TEST(ExportedTable, FailureLinesNeverQuoteTheTextsTheyRefuse) {
    ::kurno::testing::ScopedLogger logs;
    // The password text passed here must not appear in any logged line after the class mismatch
    // below.
    Owned password(kData().entity.Password.create("u", "host", "login", "hunter2-secret", 1));
    // A password record handed where a bookmark is expected: the line names classes, not values.
    EXPECT_EQ(kData().entity.Bookmark.toString({password.ref()}), nullptr);
    ASSERT_EQ(logs.recorder().events().size(), 1U);
    // Only the single log line is checked for the password text; the toString failure answers
    // NULL, so no text form is built.
    EXPECT_FALSE(logs.recorder().anyMessageContains("hunter2-secret"));
}

// ------------------------------------------------------------------------ bound data members
TEST(ExportedTable, BookmarkRecordsCrossWithTheirFields) {
    const auto& b = kData().entity.Bookmark;
    Owned bookmark(
        b.create("11111111-1111-1111-1111-000000000000", "Root", "", nullptr, 10, 20, true, nullptr, 3));
    const libkurnosync_kref_com_kurno_sync_data_entity_Bookmark self{bookmark.ref()};
    EXPECT_EQ(b.get_iconUrl(self), nullptr);
    EXPECT_EQ(b.get_parentFolderUuid(self), nullptr);
    EXPECT_TRUE(b.get_isBookmarksRootFolder(self));
    EXPECT_FALSE(b.get_isAlternateRootFolder(self));
    // component7 reads the seventh argument (true) and component9 the ninth (3), the same values
    // the named getters give.
    EXPECT_TRUE(b.component7(self));
    EXPECT_EQ(b.component9(self), 3);
    EXPECT_EQ(b.get_updatedAtMs(self), 20);
    EXPECT_EQ(take(b.get_title(self)), "Root");
    // A NULL field is printed as the word null in the text form.
    EXPECT_NE(take(b.toString(self)).find("iconUrl=null"), std::string::npos);

    Owned copy(
        b.copy(self, "11111111-1111-1111-1111-000000000000", "Root", "", nullptr, 10, 20, true, nullptr, 3));
    // A copy with identical values is equal and hashes the same.
    EXPECT_TRUE(b.equals(self, {copy.ref()}));
    EXPECT_EQ(b.hashCode(self), b.hashCode({copy.ref()}));
    // Comparing with a NULL ref answers false.
    EXPECT_FALSE(b.equals(self, {nullptr}));
}

TEST(ExportedTable, EqualsAcrossClassesIsFalse) {
    const auto& entity = kData().entity;
    Owned http(entity.AllowedHttpWebsite.create("example.org"));
    Owned popup(entity.AllowedPopupWebsite.create("example.org"));
    // Equal field text in two different classes still compares unequal.
    EXPECT_FALSE(entity.AllowedHttpWebsite.equals({http.ref()}, {popup.ref()}));
}

TEST(ExportedTable, SettingsCarryTheirTypeConstantAndAbsentValue) {
    const auto& entity = kData().entity;
    Owned type(entity.SettingType.BoolType());
    // The value is NULL, so both get_value and component3, the third argument, must read NULL.
    Owned setting(entity.Setting.create("AD_BLOCK_ENABLED", {type.ref()}, nullptr));
    const libkurnosync_kref_com_kurno_sync_data_entity_Setting self{setting.ref()};
    EXPECT_EQ(entity.Setting.get_value(self), nullptr);
    EXPECT_EQ(entity.Setting.component3(self), nullptr);
    Owned typeBack(entity.Setting.get_type(self));
    EXPECT_EQ(textOf(typeBack.ref()), "BoolType");
    // The type read back is a handle whose class is SettingType and whose text is the constant's
    // name.
    EXPECT_TRUE(api().IsInstance(typeBack.ref(), entity.SettingType._type()));
}

TEST(ExportedTable, PasswordTextFormMasksThePassword) {
    const auto& p = kData().entity.Password;
    Owned password(p.create("u", "h", "l", "secret-pw", 1));
    // The password is readable through its getter, but the text form must omit it.
    EXPECT_EQ(take(p.get_password({password.ref()})), "secret-pw");
    EXPECT_EQ(take(p.toString({password.ref()})).find("secret-pw"), std::string::npos);
}

TEST(ExportedTable, EntityNamesAndFolderIdsComeFromTheirMembers) {
    const auto& data = kData();
    Owned first(data.EntityTypeName._instance());
    // _instance gives a new ref on each call.
    Owned second(data.EntityTypeName._instance());
    // Releasing NULL between the calls must leave both handles usable.
    api().DisposeStablePointer(nullptr);
    EXPECT_NE(first.ref(), second.ref());
    EXPECT_EQ(take(data.EntityTypeName.get_ALLOWED_POPUP_WEBSITE({second.ref()})), "allowed_popup_website");
    EXPECT_EQ(take(data.EntityTypeName.get_TAB({first.ref()})), "tab");
    EXPECT_EQ(take(data.get_ROOT_FOLDER_UUID()), "11111111-1111-1111-1111-000000000000");
    EXPECT_EQ(take(data.get_ALTERNATE_ROOT_FOLDER_UUID()), "11111111-1111-1111-1111-111111111111");
    EXPECT_EQ(take(data.get_DESKTOP_BOOKMARKS_BAR_UUID()), "11111111-1111-1111-1111-222222222222");
}

TEST(ExportedTable, TheKeyFileLivesUnderAForwardSlashDirectory) {
    const auto& db = kData().db;
    // The key location is built with "/" as its separator, and the raw key length is 16.
    EXPECT_EQ(take(db.get_KEY_DIRECTORY()), "/config/.cache");
    EXPECT_EQ(take(db.get_KEY_FILE_NAME()), "data.enc");
    EXPECT_EQ(take(db.get_PATH_SEPARATOR()), "/");
    EXPECT_EQ(db.get_RAW_KEY_LENGTH(), 16);
}

TEST(ExportedTable, HandlesAreReleasedFromAnyThread) {
    Owned keep(kData().entity.Tab.create("u", "t", "https://t", "d", "Device", 1));
    std::vector<void*> handles;
    for (int i = 0; i < 64; ++i) {
        // The 64 copies differ from the kept record only in their last argument, i, which is read
        // back by get_order.
        handles.push_back(kData().entity.Tab.copy({keep.ref()}, "u", "t", "https://t", "d", "Device", i).ref);
    }
    // All copies are released on a thread other than the one that made them.
    std::thread([&] {
        for (void* handle : handles)
            libkurnosync_symbols()->DisposeStablePointer(handle);
    }).join();
    // Releasing the copies must not touch the original, which still reads order 1 from its create
    // call.
    EXPECT_EQ(kData().entity.Tab.get_order({keep.ref()}), 1);
}

}  // namespace
}  // namespace com::kurno::sync::capi
