/*
 * Checks how stored rows print and compare. The text form puts the row type's simple name and one
 * indented "field: value" line per field between brackets, masks the payload, prints an absent
 * optional as null, and runs line breaks inside values through trimMargin, so a value's own "|"
 * margin is stripped too. Equality and hashCode follow every field, and rows of different types
 * are not equal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sync/data/model/hash.h"
#include "sync/store/history/pending_history_change_entity.h"
#include "sync/store/internal/offset.h"
#include "sync/store/settings/setting.h"
#include "sync/store/stored_row.h"
#include "sync/store/tabs/remote_tab.h"

namespace com::kurno::sync::store {
namespace {

TEST(StoredRowTest, TextFormIsOneLinePerFieldWithThePayloadMasked) {
    // A negative time prints with its sign, while the payload is masked whatever it holds.
    const history::PendingHistoryChangeEntity row("u1", -5, "{\"url\":\"secret\"}", true);
    EXPECT_EQ(row.toString(),
              "PendingHistoryChangeEntity [\n  uuid: u1\n  createdAtMs: -5\n  payload: <masked>\n  "
              "isDeleted: true\n]");
    EXPECT_EQ(internal::Offset("tab", std::nullopt).toString(),
              "Offset [\n  entity_key: tab\n  offset_value: null\n]");
}

TEST(StoredRowTest, LineBreaksInValuesFollowTheMarginRule) {
    // A continuation line that starts with blanks and "|" loses them; blank lines stay.
    EXPECT_EQ(internal::Offset("a\n  |b\r\n\nc", "v").toString(),
              "Offset [\n  entity_key: a\nb\n\nc\n  offset_value: v\n]");
    // The blank first line and the last line of blanks are dropped, leaving only "x" and "]".
    EXPECT_EQ(trimMargin("\n  |x\n  |]\n  "), "x\n]");
}

TEST(StoredRowTest, EqualityAndHashFollowTheFields) {
    const tabs::RemoteTab tab("u", "p", false, 7, "d");
    EXPECT_EQ(tab, tabs::RemoteTab("u", "p", false, 7, "d"));
    EXPECT_FALSE(tab == tabs::RemoteTab("u", "p", true, 7, "d"));
    // The expected hash starts from the first field's hash and folds each later field in with
    // combineHash, in field order.
    int32_t expected = util::hashOf(std::string_view("u"));
    expected = util::combineHash(expected, util::hashOf(std::string_view("p")));
    expected = util::combineHash(expected, util::hashOf(false));
    expected = util::combineHash(expected, util::hashOf(int64_t{7}));
    expected = util::combineHash(expected, util::hashOf(std::string_view("d")));
    EXPECT_EQ(tab.hashCode(), expected);

    const internal::Offset absent("k", std::nullopt);
    EXPECT_EQ(absent, internal::Offset("k", std::nullopt));
    EXPECT_FALSE(absent == internal::Offset("k", ""));
    // An absent optional field adds 0 to the hash.
    EXPECT_EQ(absent.hashCode(), util::combineHash(util::hashOf(std::string_view("k")), 0));
    EXPECT_FALSE(settings::Setting("k", "p").equals(internal::Offset("k", "p")));
    EXPECT_EQ(settings::Setting::staticType().qualifiedName(), "com.kurno.sync.store.settings.Setting");
}

}  // namespace
}  // namespace com::kurno::sync::store
