/*
 * Checks toPasswordItem against the adapter. The item must equal what toSyncItem writes, and a
 * reading must be kept exactly when the row expects one; a kept reading must then equal what the
 * payload reads back as. Rows vary escapes, control bytes and an embedded NUL, multi-byte text,
 * empty texts with extreme times, and malformed text in the secret or the host.
 */
#include "sync/merge/passwords/password_items.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/adapter/sync_items.h"

namespace com::kurno::sync::merge::passwords {
namespace {

using data::entity::Password;

// `keepsReading` is whether the item should come back with the password kept as its reading.
struct ItemCase {
    const char* name;
    Password password;
    bool keepsReading;
};

class PasswordItemTest : public ::testing::TestWithParam<ItemCase> {};

// The item is the one the adapter writes, and a reading it keeps is what its payload reads as:
// the merge takes the reading in place of the payload.
TEST_P(PasswordItemTest, KeepsOnlyAReadingThePayloadGivesBack) {
    const ItemCase& row = GetParam();
    const auto item = toPasswordItem(row.password);
    EXPECT_EQ(item, data::adapter::toSyncItem(row.password));
    const Password* reading = item.payloadReadAs<Password>();
    // Stops the row when presence is wrong, so the comparison below runs only when a reading was
    // both expected and kept.
    ASSERT_EQ(reading != nullptr, row.keepsReading);
    if (reading) {
        EXPECT_EQ(*reading, data::adapter::toPassword(item.payload()));
    }
}

// Split into two literals so the hex escape ends before "cret", whose "c" would otherwise be read
// as another hex digit.
const std::string kNotUtf8 =
    "se\xC3\x28"
    "cret";

// The length 18 keeps the embedded NUL and the "nul" after it, which a plain C-string constructor
// would cut off.
INSTANTIATE_TEST_SUITE_P(
    Passwords, PasswordItemTest,
    ::testing::Values(
        ItemCase{"plain", Password("u1", "accounts.example", "me@example.org", "s3cret", 1700000000000),
                 true},
        ItemCase{"escapedText",
                 Password("u2", "https://a.example/p?q=\"x\"\\", std::string("line\nbreak\ttab\0nul", 18),
                          "\x01\x1f\x7f", 0),
                 true},
        ItemCase{"multibyte", Password("u3", "bücher.example", "ユーザー", "пароль 🔑", -1), true},
        ItemCase{"extremeTimes", Password("u4", "", "", "", std::numeric_limits<int64_t>::max()), true},
        ItemCase{"malformedSecret", Password("u5", "site.example", "me", kNotUtf8, 5), false},
        ItemCase{"malformedHost", Password("u6", "\xFF.example", "me", "secret", 5), false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace com::kurno::sync::merge::passwords
