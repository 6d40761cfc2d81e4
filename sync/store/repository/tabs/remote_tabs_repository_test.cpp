/*
 * Checks that trimming a device's remote tabs keeps exactly the newest rows by updatedAt, breaks
 * ties by write order, and leaves other devices' rows alone. Each case clears the table, writes
 * its rows for device "d" plus one row for device "e", trims "d", and compares sorted uuids.
 */
#include "sync/store/repository/tabs/remote_tabs_repository.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sync/store/store_test_support.h"

namespace com::kurno::sync::data::repository::tabs {
namespace {

using store::testing::kDatabaseName;
using store::testing::TemporaryDirectory;
using ::testing::ElementsAreArray;

struct Row {
    std::string uuid;
    int64_t updatedAt;
};

struct TrimCase {
    const char* name;
    std::vector<Row> rows;  // written in this order, all of device "d"
    size_t keep;
    std::vector<std::string> kept;  // sorted
};

class RemoteTabsRepositoryTest : public ::testing::Test {
protected:
    // Each test opens a fresh database in its own temporary directory.
    RemoteTabsRepositoryTest() : db(database.open(kDatabaseName, directory.path())) {}

    void write(const std::string& uuid, const std::string& deviceUuid, int64_t updatedAt) const {
        // The payload and deleted flag are fixed, because trimming looks only at device, time and
        // rowid.
        db->remoteTabQueries().insert(uuid, deviceUuid, "{}", false, updatedAt);
    }

    std::vector<std::string> uuidsOf(const std::string& deviceUuid) const {
        std::vector<std::string> uuids;
        for (const auto& row : db->remoteTabQueries().getTabsByDeviceUuid(deviceUuid).executeAsList())
            uuids.push_back(row.uuid());
        // Sorted so the comparison ignores the order in which the query returns rows.
        std::sort(uuids.begin(), uuids.end());
        return uuids;
    }

    TemporaryDirectory directory;
    db::Database database;
    std::shared_ptr<store::SyncDatabase> db;
};

// Exactly `keep` rows stay when there were more: the newest by time, and of rows written in the
// same millisecond those written last.
TEST_F(RemoteTabsRepositoryTest, KeepsExactlyTheNewestTabsOfTheDevice) {
    std::vector<Row> sameMillisecond;
    std::vector<std::string> lastHundred;
    // 150 rows all at time 5. With a keep of 100, the rows numbered 50 to 149, written last, must
    // be the ones that stay.
    for (int number = 0; number < 150; ++number) {
        const std::string uuid = "r" + std::to_string(1000 + number);
        sameMillisecond.push_back({uuid, 5});
        if (number >= 50) lastHundred.push_back(uuid);
    }
    // In "newest by time first", times 30 and 20 beat 10 and 5, so b and c stay. In the tie case,
    // b, c and d share 20, and the later written c and d win. Rewriting a gives it a new, higher
    // rowid, so it is the last written at 7 and stays alone.
    const TrimCase cases[] = {
        {"all in one millisecond", sameMillisecond, 100, lastHundred},
        {"newest by time first", {{"a", 10}, {"b", 30}, {"c", 20}, {"d", 5}}, 2, {"b", "c"}},
        {"a tie at the cut goes to the later written",
         {{"a", 10}, {"b", 20}, {"c", 20}, {"d", 20}},
         2,
         {"c", "d"}},
        {"a rewritten row is the later written", {{"a", 7}, {"b", 7}, {"c", 7}, {"a", 7}}, 1, {"a"}},
        {"fewer rows than kept", {{"a", 1}, {"b", 1}}, 100, {"a", "b"}},
        {"none kept", {{"a", 1}, {"b", 2}}, 0, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Cleared between cases so that rows from one case cannot affect the next.
        db->remoteTabQueries().removeAll();
        for (const auto& row : each.rows)
            write(row.uuid, "d", row.updatedAt);
        // The row of device "e" shows that the delete is limited to the given device.
        write("other", "e", 1);

        RemoteTabsRepository(db->remoteTabQueries()).keepNewestTabsOfDevice("d", each.keep);

        EXPECT_THAT(uuidsOf("d"), ElementsAreArray(each.kept));
        EXPECT_THAT(uuidsOf("e"), ElementsAreArray({"other"}));
    }
}

}  // namespace
}  // namespace com::kurno::sync::data::repository::tabs
