// Several real processes opening one profile's database at once (a browser started twice, or
// more): each must open, keep every row it commits, and see no damage that is not there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sync/store/db/database.h"
#include "sync/store/store_test_support.h"

#ifndef KURNO_STORE_OPENER
#error "KURNO_STORE_OPENER names the opener program (testing/store/concurrent_opener_main.cpp)"
#endif

namespace com::kurno::sync::data::db {
namespace {

using store::testing::kDatabaseName;
using store::testing::readBytes;
using store::testing::TemporaryDirectory;

constexpr int kRowsPerOpener = 15;
// Far above what the openers need (they wait for each other's key derivations), so that only a
// hang reaches it.
constexpr auto kBound = std::chrono::seconds(60);

struct Opener {
    pid_t pid;
    std::string output;  // the child's standard output and error
    int status = -1;
};

// Starts `count` openers blocked on one pipe, releases them together, and waits for them all.
std::vector<Opener> runOpeners(const TemporaryDirectory& directory, int count) {
    int start[2];
    if (::pipe(start) != 0) throw std::runtime_error("pipe");
    std::vector<Opener> openers;
    for (int index = 0; index < count; ++index) {
        const std::string label = "opener" + std::to_string(index);
        const std::string output = directory.file(label + ".out");
        std::vector<std::string> arguments = {KURNO_STORE_OPENER, directory.path(), label,
                                              std::to_string(kRowsPerOpener), std::to_string(start[0])};
        // The openers wait for the pipe's end, which only this process may keep open.
        const pid_t pid = store::testing::startProcess(std::move(arguments), output, start[1]);
        openers.push_back({pid, output});
    }
    ::close(start[0]);
    ::close(start[1]);  // go

    const auto deadline = std::chrono::steady_clock::now() + kBound;
    for (auto& opener : openers) {
        while (::waitpid(opener.pid, &opener.status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(opener.pid, SIGKILL);
                ::waitpid(opener.pid, &opener.status, 0);
                opener.status = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        opener.output = readBytes(opener.output);
    }
    return openers;
}

class ConcurrentOpenTest : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(ConcurrentOpenTest, EveryOpenerSucceedsAndEveryCommittedRowStays) {
    const auto [count, existing] = GetParam();
    TemporaryDirectory directory;
    if (existing) {
        Database database;
        database.open(kDatabaseName, directory.path())->historyQueries().insert("before", "{}", 0, false);
    }

    for (const auto& opener : runOpeners(directory, count)) {
        EXPECT_TRUE(WIFEXITED(opener.status) && WEXITSTATUS(opener.status) == 0) << opener.output;
        EXPECT_EQ(opener.output.find("Level: WARNING"), std::string::npos) << opener.output;
        EXPECT_EQ(opener.output.find("Level: ERROR"), std::string::npos) << opener.output;
    }

    Database database;
    const auto rows =
        database.open(kDatabaseName, directory.path())->historyQueries().getAll().executeAsList();
    EXPECT_EQ(rows.size(), static_cast<size_t>(count * kRowsPerOpener + (existing ? 1 : 0)));
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".lost-"), std::string::npos) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Openers, ConcurrentOpenTest,
                         ::testing::Combine(::testing::Values(2, 4, 8), ::testing::Bool()),
                         [](const auto& testCase) {
                             return std::to_string(std::get<0>(testCase.param)) +
                                    (std::get<1>(testCase.param) ? "OnAnExistingProfile" : "OnANewProfile");
                         });

}  // namespace
}  // namespace com::kurno::sync::data::db
