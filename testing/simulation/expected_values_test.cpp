/*
 * Runs ExpectedValues through a table of cases. Each case feeds one key's writes from two devices
 * under one merge rule, may delete the item, and asks whether a value device-0 holds is allowed.
 * The receipt callback gives the same fixed flag for every pair of writes, so each case states
 * outright whether one device had seen the other's earlier writes. A case passes when problems()
 * comes back empty exactly when the case is marked right.
 */
#include "testing/simulation/expected_values.h"

#include <gtest/gtest.h>

namespace {

using kurno::testing::simulation::ExpectedValues;
using Rule = ExpectedValues::Rule;
using Write = ExpectedValues::Write;

// Two devices, 0 and 1, each write stamped with its time; "received" says whether every write made
// on one device had reached the other before the other's later writes.
struct ValuesCase {
    const char* name;
    Rule rule;
    std::vector<Write> writes;
    bool received;
    // When set, the item is deleted after all of the case's writes and before device-0's value is
    // judged.
    bool deleted;
    std::string held;
    // Whether the held value must pass, that is, whether problems() must come back empty.
    bool right;
};

// Prints only the case's name, so gtest messages show that name instead of a byte dump of the
// struct.
void PrintTo(const ValuesCase& valuesCase, std::ostream* out) {
    *out << valuesCase.name;
}

Write write(size_t device, int step, const std::string& value) {
    // The host time is ten times the step, so time order follows step order: write(1, 2, "b")
    // gives device 1, id "device-1", step 2, time 20.
    return Write{device, "device-" + std::to_string(device), step, step * 10, value};
}

class ExpectedValuesTest : public ::testing::TestWithParam<ValuesCase> {};

// Under ServerFirst with received false, either device's value may be held, so both
// ConcurrentWrites cases pass. With received true, the later write was made after seeing "a", so
// holding "a" fails.
TEST_P(ExpectedValuesTest, JudgesTheHeldValue) {
    const auto& param = GetParam();
    ExpectedValues values;
    // The callback ignores which two writes it is asked about and always answers the case's
    // received flag.
    values.follow("item", param.rule, [&](const Write&, const Write&) { return param.received; });
    for (const auto& written : param.writes)
        values.written("item", "key", written);
    // The deletion follows every write, so such a case judges an item that came back: the
    // RevivedItem case expects even an older value to pass.
    if (param.deleted) values.deleted("item", "key");
    // Only key "key" as held by device-0 is judged; nothing is checked for device-1.
    const auto problems = values.problems("item", "device-0", {{"key", param.held}});
    // Printing the first problem shows why a held value was refused when the case expected it to
    // pass.
    EXPECT_EQ(problems.empty(), param.right) << (problems.empty() ? "" : problems.front());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ExpectedValuesTest,
    ::testing::Values(
        ValuesCase{"NewestWrittenWins",
                   Rule::NewestWins,
                   {write(0, 1, "a"), write(1, 2, "b")},
                   false,
                   false,
                   "b",
                   true},
        ValuesCase{"OlderValueOverAnotherDevicesNewerOne",
                   Rule::NewestWins,
                   {write(1, 1, "b"), write(0, 2, "a")},
                   false,
                   false,
                   "b",
                   false},
        ValuesCase{"OwnOlderValueOverItsNewerOne",
                   Rule::NewestWins,
                   {write(0, 1, "a1"), write(0, 2, "a2")},
                   false,
                   false,
                   "a1",
                   false},
        ValuesCase{
            "ValueNobodyWroteWhenNewestWins", Rule::NewestWins, {write(0, 1, "a")}, false, false, "z", false},
        ValuesCase{"RevivedItemWithAnOlderValue",
                   Rule::NewestWins,
                   {write(0, 1, "a1"), write(1, 2, "b")},
                   false,
                   true,
                   "a1",
                   true},
        ValuesCase{"ConcurrentWritesFirstPushed",
                   Rule::ServerFirst,
                   {write(0, 1, "a"), write(1, 2, "b")},
                   false,
                   false,
                   "a",
                   true},
        ValuesCase{"ConcurrentWritesLastPushed",
                   Rule::ServerFirst,
                   {write(0, 1, "a"), write(1, 2, "b")},
                   false,
                   false,
                   "b",
                   true},
        ValuesCase{"ReceivedValueOverTheWriteMadeAfterIt",
                   Rule::ServerFirst,
                   {write(0, 1, "a"), write(1, 2, "b")},
                   true,
                   false,
                   "a",
                   false},
        ValuesCase{"OwnOlderValueBackFromTheServer",
                   Rule::ServerFirst,
                   {write(0, 1, "a1"), write(1, 2, "b"), write(0, 3, "a2")},
                   false,
                   false,
                   "a1",
                   false},
        ValuesCase{"ValueNobodyWroteWhenServerFirst",
                   Rule::ServerFirst,
                   {write(0, 1, "a")},
                   false,
                   false,
                   "z",
                   false}),
    [](const ::testing::TestParamInfo<ValuesCase>& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
