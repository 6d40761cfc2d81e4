#include "sync/synchronization/bookmarks/bookmarks_pushed_versions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "sync/data/adapter/sync_items.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/json/json.h"
#include "sync/store/db/database.h"
#include "sync/store/store_test_support.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::entity::Bookmark;
using data::synchronization::SyncItem;

constexpr const char* kRecordRow = "bookmarkVersionsPushed";

// The record of one device's database, read and written as a bookmark run does: each run makes a
// new one over the same store.
class BookmarksPushedVersionsTest : public ::testing::Test {
protected:
    BookmarksPushedVersionsTest()
        : db(database.open(store::testing::kDatabaseName, directory.path())),
          settings(std::make_shared<data::repository::internal::SdkSettingsRepository>(
              db->syncManagerSettingsQueries())) {}

    // A run that sent a of those changed during it, x that was not, and b's deletion.
    BookmarksPushedVersions runThatSentAWindow() const {
        BookmarksPushedVersions record = nextRun();
        const std::vector<SyncItem> window{version("a", "sent"), version("x", "not changed during the run"),
                                           deletion("b")};
        record.rememberBeforePush(window, changedDuringRun);
        return record;
    }

    // What a run that begins now finds.
    BookmarksPushedVersions nextRun() const {
        BookmarksPushedVersions record(settings);
        record.read();
        return record;
    }

    static Bookmark bookmark(const std::string& uuid, const std::string& title) {
        return Bookmark(uuid, title, "https://" + uuid + ".example/", std::nullopt, 1'000, 2'000, false, "F",
                        0);
    }
    static SyncItem version(const std::string& uuid, const std::string& title) {
        return data::adapter::toSyncItem(bookmark(uuid, title));
    }
    static SyncItem deletion(const std::string& uuid) {
        return SyncItem(uuid, data::EntityTypeName::BOOKMARK, "", true);
    }

    // The versions the store holds in its first row, as an older engine stored the whole record.
    std::optional<std::vector<SyncItem>> firstRow() const {
        const auto row = db->syncManagerSettingsQueries().getSettingByKey(kRecordRow).executeAsOneOrNull();
        if (!row || !row->settingValue()) return std::nullopt;
        return util::json().decodeFromString<std::vector<SyncItem>>(*row->settingValue());
    }

    store::testing::TemporaryDirectory directory;
    data::db::Database database;
    std::shared_ptr<store::SyncDatabase> db;
    std::shared_ptr<data::repository::internal::SdkSettingsRepository> settings;
    const std::unordered_set<std::string> changedDuringRun{"a", "b", "c"};
};

// Only a changed bookmark's very version counts, in the run that sent it and in the next.
TEST_F(BookmarksPushedVersionsTest, ARememberedVersionIsFoundAndNoOtherVersionOrBookmarkIs) {
    BookmarksPushedVersions record = runThatSentAWindow();

    const struct {
        const char* name;
        Bookmark pulledBack;
        bool own;
    } cases[] = {
        {"the version sent", bookmark("a", "sent"), true},
        {"another version of its uuid", bookmark("a", "edited elsewhere"), false},
        {"a version of a bookmark not changed during the run", bookmark("x", "not changed during the run"),
         false},
        {"a bookmark whose deletion was sent", bookmark("b", "sent"), false},
        {"a bookmark never sent", bookmark("c", "sent"), false},
    };
    const BookmarksPushedVersions next = nextRun();
    for (const auto& each : cases) {
        EXPECT_EQ(record.isOwnPush(each.pulledBack), each.own) << each.name << " in the run that sent it";
        EXPECT_EQ(next.isOwnPush(each.pulledBack), each.own) << each.name << " in the next run";
    }
}

// A version no newer than one sent is no change past it, whatever else another device's merge made
// of it (here a move out of its folder); a newer version is one, and so is any version of a bookmark
// whose version was not sent.
TEST_F(BookmarksPushedVersionsTest, AVersionNoNewerThanOneSentIsFoundAndNoNewerOneIs) {
    BookmarksPushedVersions record = runThatSentAWindow();
    const auto movedOut = [](const std::string& uuid, int64_t updatedAtMs) {
        return Bookmark(uuid, "sent", "https://" + uuid + ".example/", std::nullopt, 1'000, updatedAtMs,
                        false, "root", 3);
    };

    const struct {
        const char* name;
        Bookmark pulledBack;
        bool noNewer;
    } cases[] = {
        {"the version sent", bookmark("a", "sent"), true},
        {"the version sent moved out of its folder", movedOut("a", 2'000), true},
        {"an older version", movedOut("a", 1'500), true},
        {"a newer version", movedOut("a", 2'001), false},
        {"a version of a bookmark not changed during the run", movedOut("x", 2'000), false},
        {"a bookmark whose deletion was sent", movedOut("b", 2'000), false},
        {"a bookmark never sent", movedOut("c", 2'000), false},
    };
    const BookmarksPushedVersions next = nextRun();
    for (const auto& each : cases) {
        EXPECT_EQ(record.isNoNewerThanOwnPush(each.pulledBack), each.noNewer)
            << each.name << " in the run that sent it";
        EXPECT_EQ(next.isNoNewerThanOwnPush(each.pulledBack), each.noNewer)
            << each.name << " in the next run";
    }
    record.forget();
    EXPECT_FALSE(nextRun().isNoNewerThanOwnPush(bookmark("a", "sent")));
}

// A bookmark changed in several runs whose pushes went out has each of its versions known, in the
// order sent, each once.
TEST_F(BookmarksPushedVersionsTest, EachVersionOfOneBookmarkIsFoundAndStoredOnce) {
    for (const char* title : {"first", "second", "first"}) {
        BookmarksPushedVersions run = nextRun();
        const std::vector<SyncItem> window{version("a", title)};
        run.rememberBeforePush(window, changedDuringRun);
    }
    BookmarksPushedVersions run = nextRun();
    const std::vector<SyncItem> secondWindowOfARun{version("a", "third"), version("a", "second")};
    run.rememberBeforePush(secondWindowOfARun, changedDuringRun);

    const BookmarksPushedVersions next = nextRun();
    for (const char* title : {"first", "second", "third"})
        EXPECT_TRUE(next.isOwnPush(bookmark("a", title))) << title;
    EXPECT_FALSE(next.isOwnPush(bookmark("a", "fourth")));
    EXPECT_EQ(settings->bookmarkVersionsPushed(),
              (std::vector<SyncItem>{version("a", "first"), version("a", "second"), version("a", "third")}));
}

// The server refused the window last remembered: its versions are no longer this device's own,
// those of the windows before it still are, in this run and the next; a second refusal takes back
// nothing more, nor does the refusal of a window that added nothing.
TEST_F(BookmarksPushedVersionsTest, ARefusedWindowIsTakenBackAndTheWindowsBeforeItStay) {
    BookmarksPushedVersions record(settings);
    record.read();
    const std::vector<SyncItem> first{version("a", "one"), version("b", "one")};
    const std::vector<SyncItem> second{version("c", "one"), version("a", "two")};
    const std::vector<SyncItem> nothingNew{version("b", "one")};
    record.rememberBeforePush(first, changedDuringRun);
    record.rememberBeforePush(second, changedDuringRun);
    record.withdrawLastWindow();
    record.withdrawLastWindow();
    record.rememberBeforePush(nothingNew, changedDuringRun);
    record.withdrawLastWindow();

    const BookmarksPushedVersions next = nextRun();
    const struct {
        const char* which;
        const BookmarksPushedVersions* run;
    } runs[] = {{"in the refused run", &record}, {"in the next run", &next}};
    for (const auto& [which, run] : runs) {
        EXPECT_TRUE(run->isOwnPush(bookmark("a", "one"))) << which;
        EXPECT_TRUE(run->isOwnPush(bookmark("b", "one"))) << which;
        EXPECT_FALSE(run->isOwnPush(bookmark("c", "one"))) << which;
        EXPECT_FALSE(run->isOwnPush(bookmark("a", "two"))) << which;
    }
    EXPECT_EQ(settings->bookmarkVersionsPushed(), first);

    // The versions taken back are sent again by a later window of the run.
    record.rememberBeforePush(second, changedDuringRun);
    EXPECT_TRUE(nextRun().isOwnPush(bookmark("c", "one")));
    EXPECT_TRUE(nextRun().isOwnPush(bookmark("a", "two")));
}

// A completed run forgets the versions of every window, its own and those of the runs before it;
// none of them comes back with the windows of a later run.
TEST_F(BookmarksPushedVersionsTest, ACompletedRunForgetsTheVersionsOfEveryWindow) {
    {
        BookmarksPushedVersions failedRun = nextRun();
        const std::vector<SyncItem> window{version("a", "one")};
        failedRun.rememberBeforePush(window, changedDuringRun);
    }
    BookmarksPushedVersions record = nextRun();
    const std::vector<SyncItem> first{version("b", "one")};
    const std::vector<SyncItem> second{version("c", "one")};
    record.rememberBeforePush(first, changedDuringRun);
    record.rememberBeforePush(second, changedDuringRun);
    record.forget();

    const BookmarksPushedVersions next = nextRun();
    for (const char* uuid : {"a", "b", "c"}) {
        EXPECT_FALSE(record.isOwnPush(bookmark(uuid, "one"))) << uuid;
        EXPECT_FALSE(next.isOwnPush(bookmark(uuid, "one"))) << uuid;
    }
    EXPECT_TRUE(settings->bookmarkVersionsPushed().empty());
    EXPECT_EQ(firstRow(), std::nullopt);

    BookmarksPushedVersions laterRun = nextRun();
    const std::vector<SyncItem> laterWindow{version("a", "two")};
    laterRun.rememberBeforePush(laterWindow, changedDuringRun);
    EXPECT_EQ(settings->bookmarkVersionsPushed(), laterWindow);
    const BookmarksPushedVersions afterTheLaterRun = nextRun();
    for (const char* uuid : {"a", "b", "c"})
        EXPECT_FALSE(afterTheLaterRun.isOwnPush(bookmark(uuid, "one"))) << uuid;
    EXPECT_TRUE(afterTheLaterRun.isOwnPush(bookmark("a", "two")));
}

// A store an older engine wrote holds the whole record in one row: it reads as before, later
// windows join it, and a completed run forgets it with them.
TEST_F(BookmarksPushedVersionsTest, ARecordStoredWholeInOneRowIsReadAndForgotten) {
    const std::vector<SyncItem> stored{version("a", "one"), version("b", "one")};
    db->syncManagerSettingsQueries().setSetting(kRecordRow, util::json().encodeToString(stored));

    BookmarksPushedVersions record = nextRun();
    EXPECT_TRUE(record.isOwnPush(bookmark("a", "one")));
    EXPECT_TRUE(record.isOwnPush(bookmark("b", "one")));
    const std::vector<SyncItem> window{version("c", "one"), version("a", "one")};
    record.rememberBeforePush(window, changedDuringRun);
    EXPECT_EQ(settings->bookmarkVersionsPushed(),
              (std::vector<SyncItem>{version("a", "one"), version("b", "one"), version("c", "one")}));
    record.withdrawLastWindow();
    EXPECT_EQ(settings->bookmarkVersionsPushed(), stored);

    record.forget();
    EXPECT_FALSE(nextRun().isOwnPush(bookmark("a", "one")));
    EXPECT_EQ(firstRow(), std::nullopt);
}

// A run may push tens of thousands of versions, a window at a time: each window writes only what it
// adds, never again what the windows before it stored.
TEST_F(BookmarksPushedVersionsTest, AWindowLeavesTheVersionsOfEarlierWindowsAsTheyWereStored) {
    BookmarksPushedVersions record(settings);
    record.read();
    const std::vector<SyncItem> first{version("a", "one"), version("b", "one")};
    const std::vector<SyncItem> second{version("c", "one"), version("a", "two")};
    record.rememberBeforePush(first, changedDuringRun);
    record.rememberBeforePush(second, changedDuringRun);

    EXPECT_EQ(firstRow(), first);
    EXPECT_EQ(settings->bookmarkVersionsPushed(),
              (std::vector<SyncItem>{version("a", "one"), version("b", "one"), version("c", "one"),
                                     version("a", "two")}));
}

// A store whose record holds parts at these places only, each holding one version of its own.
struct StoredPlaces {
    const char* name;
    std::vector<size_t> places;
    // Rows beside them whose keys name no part; they hold versions too.
    std::vector<std::string> keysOfNoPart;
};

void PrintTo(const StoredPlaces& row, std::ostream* out) {
    *out << row.name;
}

class BookmarksPushedVersionsAtPlacesTest : public BookmarksPushedVersionsTest,
                                            public ::testing::WithParamInterface<StoredPlaces> {
protected:
    static std::string keyOfPlace(size_t place) {
        return place == 0 ? kRecordRow : kRecordRow + std::string(".") + std::to_string(place);
    }
    static SyncItem versionAt(size_t place) { return version("p" + std::to_string(place), "stored"); }

    // The store as the row has it; answers the versions of its parts in the order of their places.
    std::vector<SyncItem> storeTheRow() const {
        std::vector<SyncItem> inOrder;
        for (size_t place : GetParam().places) {
            const std::vector<SyncItem> part{versionAt(place)};
            db->syncManagerSettingsQueries().setSetting(keyOfPlace(place), util::json().encodeToString(part));
            inOrder.push_back(versionAt(place));
        }
        for (const std::string& key : GetParam().keysOfNoPart) {
            const std::vector<SyncItem> notAPart{version(key, "not a part")};
            db->syncManagerSettingsQueries().setSetting(key, util::json().encodeToString(notAPart));
        }
        return inOrder;
    }
};

// Every part stored is read, in the order of its place, whatever places are missing before it;
// a window joins its versions after them and overwrites none.
TEST_P(BookmarksPushedVersionsAtPlacesTest, EveryPartIsReadInPlaceOrderAndAWindowJoinsAfterThem) {
    std::vector<SyncItem> expected = storeTheRow();

    BookmarksPushedVersions record = nextRun();
    for (size_t place : GetParam().places)
        EXPECT_TRUE(record.isOwnPush(bookmark("p" + std::to_string(place), "stored"))) << place;
    for (const std::string& key : GetParam().keysOfNoPart)
        EXPECT_FALSE(record.isOwnPush(bookmark(key, "not a part"))) << key;
    EXPECT_EQ(settings->bookmarkVersionsPushed(), expected);

    const std::vector<SyncItem> window{version("a", "one")};
    record.rememberBeforePush(window, changedDuringRun);
    expected.push_back(version("a", "one"));
    EXPECT_EQ(settings->bookmarkVersionsPushed(), expected);
}

// A completed run removes every part stored; a later run of two windows that is killed leaves its
// own versions stored and none of those parts'.
TEST_P(BookmarksPushedVersionsAtPlacesTest, ACompletedRunRemovesEveryPartAndNoneComesBackLater) {
    storeTheRow();
    BookmarksPushedVersions completed = nextRun();
    completed.forget();
    for (size_t place : GetParam().places) {
        const auto row =
            db->syncManagerSettingsQueries().getSettingByKey(keyOfPlace(place)).executeAsOneOrNull();
        EXPECT_FALSE(row && row->settingValue()) << keyOfPlace(place);
    }

    {
        BookmarksPushedVersions killed = nextRun();
        const std::vector<SyncItem> first{version("a", "one")};
        const std::vector<SyncItem> second{version("b", "one")};
        killed.rememberBeforePush(first, changedDuringRun);
        killed.rememberBeforePush(second, changedDuringRun);
    }
    const BookmarksPushedVersions next = nextRun();
    for (size_t place : GetParam().places)
        EXPECT_FALSE(next.isOwnPush(bookmark("p" + std::to_string(place), "stored"))) << place;
    EXPECT_EQ(settings->bookmarkVersionsPushed(),
              (std::vector<SyncItem>{version("a", "one"), version("b", "one")}));
}

INSTANTIATE_TEST_SUITE_P(Stored, BookmarksPushedVersionsAtPlacesTest,
                         ::testing::Values(StoredPlaces{"EveryPlaceFromTheFirst", {0, 1, 2}, {}},
                                           StoredPlaces{"ThePlaceBetweenTwoMissing", {0, 2}, {}},
                                           StoredPlaces{"TheFirstPlaceMissing", {1, 2}, {}},
                                           StoredPlaces{"PlacesOfTwoDigitsPastAGap", {0, 2, 9, 10, 12}, {}},
                                           StoredPlaces{
                                               "KeysOfNoPartBesideTheFirst",
                                               {0},
                                               {"bookmarkVersionsPushed.x", "bookmarkVersionsPushed.01",
                                                "bookmarkVersionsPushed.", "BookmarkVersionsPushed.1",
                                                "bookmarkVersionsPushed.-1"}}),
                         [](const auto& row) { return std::string(row.param.name); });

struct TwoRuns {
    const char* name;
    bool secondReadsBeforeTheFirstStores;
};

void PrintTo(const TwoRuns& row, std::ostream* out) {
    *out << row.name;
}

class BookmarksPushedVersionsOfTwoRunsTest : public BookmarksPushedVersionsTest,
                                             public ::testing::WithParamInterface<TwoRuns> {};

// Two runs at once, as two openings of the store make them: each window is stored beside the other
// run's, and a refused window takes back its own part only, as when one run reads the record after
// the other's window is stored.
TEST_P(BookmarksPushedVersionsOfTwoRunsTest, EachRunsWindowIsStoredAndWithdrawnOnItsOwn) {
    BookmarksPushedVersions first(settings);
    BookmarksPushedVersions second(settings);
    first.read();
    if (GetParam().secondReadsBeforeTheFirstStores) second.read();
    const std::vector<SyncItem> firstWindow{version("a", "one")};
    first.rememberBeforePush(firstWindow, changedDuringRun);
    if (!GetParam().secondReadsBeforeTheFirstStores) second.read();
    const std::vector<SyncItem> secondWindow{version("b", "one")};
    second.rememberBeforePush(secondWindow, changedDuringRun);
    EXPECT_EQ(settings->bookmarkVersionsPushed(),
              (std::vector<SyncItem>{version("a", "one"), version("b", "one")}));

    second.withdrawLastWindow();
    EXPECT_EQ(settings->bookmarkVersionsPushed(), firstWindow);

    const std::vector<SyncItem> laterWindow{version("c", "one")};
    first.rememberBeforePush(laterWindow, changedDuringRun);
    EXPECT_EQ(settings->bookmarkVersionsPushed(),
              (std::vector<SyncItem>{version("a", "one"), version("c", "one")}));
}

INSTANTIATE_TEST_SUITE_P(Runs, BookmarksPushedVersionsOfTwoRunsTest,
                         ::testing::Values(TwoRuns{"OneAfterTheOther", false}, TwoRuns{"AtOnce", true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
