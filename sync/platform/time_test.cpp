/*
 * Checks the per-thread clock against a recording logger. With no source, answers are whole
 * seconds and each call logs a warning. An installed source answers unchanged on its own thread
 * only.
 */
#include "sync/platform/time.h"

#include <thread>

#include <gtest/gtest.h>

#include "sync/client/log.h"
#include "testing/host/recording_logger.h"

namespace {

using com::kurno::sync::platform::Time;

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { com::kurno::sync::client::setLogger(logger); }
    // The Time of this thread outlives the test, so its source is cleared here; otherwise a later
    // test on the same thread would still see it.
    void TearDown() override {
        Time::instance()->setTimeSource(nullptr);
        com::kurno::sync::client::setLogger(nullptr);
    }
    std::shared_ptr<kurno::testing::RecordingLogger> logger =
        std::make_shared<kurno::testing::RecordingLogger>();
};

TEST_F(TimeTest, WithoutASourceAnswersWholeSecondsAndWarnsEveryTime) {
    // Fallback answers are seconds times 1000, so the remainder is always 0.
    EXPECT_EQ(Time::instance()->getCurrentUtcTimeMillis() % 1000, 0);
    EXPECT_EQ(Time::instance()->getCurrentUtcTimeMillis() % 1000, 0);
    EXPECT_EQ(logger->messages(), (std::vector<std::string>{"Low precision time source is used!",
                                                            "Low precision time source is used!"}));
    // The warning is logged at WARNING level, not as an error.
    EXPECT_EQ(logger->events()[0].level, com::kurno::sync::client::LogLevel::WARNING);
}

TEST_F(TimeTest, ASourceAnswersUnchangedOnItsThreadOnlyUntilCleared) {
    Time::instance()->setTimeSource([] { return int64_t{1234}; });
    EXPECT_EQ(Time::instance()->getCurrentUtcTimeMillis(), 1234);
    EXPECT_TRUE(logger->messages().empty());

    int64_t elsewhere = 0;
    // A new thread gets its own Time with no source, so it answers whole seconds even though this
    // thread has one.
    std::thread([&] { elsewhere = Time::instance()->getCurrentUtcTimeMillis(); }).join();
    EXPECT_EQ(elsewhere % 1000, 0);

    Time::instance()->setTimeSource(nullptr);
    // Passing nullptr clears the source, and the fallback with its warning is back.
    EXPECT_EQ(Time::instance()->getCurrentUtcTimeMillis() % 1000, 0);
    EXPECT_EQ(logger->messages().size(), 1u);
}

}  // namespace
