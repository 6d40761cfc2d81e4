// Several openings of one profile's database in one process (an engine on another thread opens
// the store the browser's thread has open) beside openings in other processes: no opening may
// take away what tells the other processes that this one still uses the write-ahead log, or a
// process that believes itself the last user folds the log in and deletes it under the openings
// here, whose later commits then go nowhere another process can read.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sync/store/db/database.h"
#include "sync/store/store_test_support.h"

#ifndef KURNO_STORE_ROWS
#error "KURNO_STORE_ROWS names the program of another process (testing/store/store_rows_main.cpp)"
#endif

namespace com::kurno::sync::data::db {
namespace {

using store::testing::kDatabaseName;
using store::testing::readBytes;
using store::testing::TemporaryDirectory;

using Rows = std::vector<std::string>;

// What another process, started afresh, read after committing `uuid` when one is given; its
// output when it failed.
struct OtherProcess {
    bool succeeded = false;
    Rows rows;
    std::string output;
};

OtherProcess runOtherProcess(const TemporaryDirectory& directory, const std::optional<std::string>& uuid) {
    const std::string outputPath = directory.file("other-process.out");
    std::vector<std::string> arguments = {KURNO_STORE_ROWS, directory.path()};
    if (uuid) arguments.push_back(*uuid);
    const pid_t pid = store::testing::startProcess(std::move(arguments), outputPath);
    int status = -1;
    ::waitpid(pid, &status, 0);
    OtherProcess result;
    result.succeeded = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.output = readBytes(outputPath);
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("row ")) result.rows.push_back(line.substr(4));
    }
    std::sort(result.rows.begin(), result.rows.end());
    return result;
}

// The rows a fresh process reads.
Rows rowsReadElsewhere(const TemporaryDirectory& directory) {
    const OtherProcess reader = runOtherProcess(directory, std::nullopt);
    EXPECT_TRUE(reader.succeeded) << reader.output;
    return reader.rows;
}

Rows rowsOf(store::SyncDatabase& database) {
    Rows rows;
    for (const auto& change : database.historyQueries().getAll().executeAsList())
        rows.push_back(change.uuid());
    std::sort(rows.begin(), rows.end());
    return rows;
}

struct OpeningsCase {
    const char* name;
    bool secondOpening;  // as an engine on another thread opens the store
};

void PrintTo(const OpeningsCase& openings, std::ostream* out) {
    *out << openings.name;
}

class OpeningsInOneProcessTest : public ::testing::TestWithParam<OpeningsCase> {};

// This process writes r1, another process then writes q1 and exits, this process's first opening
// writes r2, a new opening here opens, and another process writes q2 and exits: a fresh process
// reads every row each time and once every opening here has closed.
TEST_P(OpeningsInOneProcessTest, EveryProcessReadsEveryCommittedRow) {
    TemporaryDirectory directory;
    Database first;
    const auto database = first.open(kDatabaseName, directory.path());
    database->historyQueries().insert("r1", "{}", 0, false);
    EXPECT_EQ(rowsReadElsewhere(directory), (Rows{"r1"}));

    Database second;
    if (GetParam().secondOpening) second.open(kDatabaseName, directory.path());
    const OtherProcess writer = runOtherProcess(directory, "q1");
    ASSERT_TRUE(writer.succeeded) << writer.output;
    EXPECT_EQ(writer.rows, (Rows{"q1", "r1"}));
    EXPECT_EQ(rowsReadElsewhere(directory), (Rows{"q1", "r1"}));

    database->historyQueries().insert("r2", "{}", 0, false);
    EXPECT_EQ(rowsReadElsewhere(directory), (Rows{"q1", "r1", "r2"}));

    Database another;
    try {
        EXPECT_EQ(rowsOf(*another.open(kDatabaseName, directory.path())), (Rows{"q1", "r1", "r2"}));
    } catch (const std::exception& error) {
        ADD_FAILURE() << "a new opening here failed: " << error.what();
    }

    const OtherProcess laterWriter = runOtherProcess(directory, "q2");
    ASSERT_TRUE(laterWriter.succeeded) << laterWriter.output;
    EXPECT_EQ(rowsReadElsewhere(directory), (Rows{"q1", "q2", "r1", "r2"}));

    another.close();
    second.close();
    first.close();
    EXPECT_EQ(rowsReadElsewhere(directory), (Rows{"q1", "q2", "r1", "r2"}));
}

INSTANTIATE_TEST_SUITE_P(Openings, OpeningsInOneProcessTest,
                         ::testing::Values(OpeningsCase{"OneOpeningHere", false},
                                           OpeningsCase{"TwoOpeningsHere", true}),
                         [](const ::testing::TestParamInfo<OpeningsCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace com::kurno::sync::data::db
