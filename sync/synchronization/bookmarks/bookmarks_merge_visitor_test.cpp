/*
 * Tests the merge visitor against a fixed clock. Each test visits a single node and decodes the
 * snapshot rows back into bookmarks to compare them. It checks the merged values, the host
 * actions, the items for the server and the log.
 */
#include "sync/synchronization/bookmarks/bookmarks_merge_visitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/folder_ids.h"
#include "sync/merge/null_value_exception.h"
#include "sync/platform/time.h"
#include "sync/synchronization/bookmarks/bookmark_tree_test_support.h"
#include "testing/host/scoped_logger.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using client::LogLevel;
using data::entity::Bookmark;
using data::synchronization::ActionType;
using data::synchronization::BookmarkSyncAction;
using merge::MergedNode;
using State = MergedNode::MergeState;
using testing::kRoot;
using testing::mapOf;

// The fixed clock, so that the moved bar's change time is known in advance.
constexpr int64_t kNow = 90'000;

// Every helper bookmark has creation time 7, which the time test expects to survive the merge.
Bookmark titledBookmark(const std::string& uuid, const std::string& title, int64_t updatedAtMs, int32_t order,
                        std::optional<std::string> parent = kRoot, std::string url = "https://a.example/",
                        std::optional<std::string> icon = "https://a.example/icon") {
    return Bookmark(uuid, title, std::move(url), std::move(icon), 7, updatedAtMs, false, std::move(parent),
                    order);
}

Bookmark titledFolder(const std::string& uuid, const std::string& title, int64_t updatedAtMs,
                      std::optional<std::string> parent = kRoot) {
    // A folder has an empty url, no icon and order 0.
    return Bookmark(uuid, title, "", std::nullopt, 7, updatedAtMs, true, std::move(parent), 0);
}

// A childless merged node. The state is passed as its numeric value.
std::shared_ptr<MergedNode> node(const std::string& guid, State state, std::optional<std::string> title,
                                 std::optional<std::string> url = std::nullopt,
                                 std::optional<std::string> oldLocalGuid = std::nullopt,
                                 std::optional<std::string> oldRemoteGuid = std::nullopt) {
    return std::make_shared<MergedNode>(std::vector<std::shared_ptr<MergedNode>>{}, guid, 0,
                                        static_cast<int32_t>(state), std::move(oldLocalGuid),
                                        std::move(oldRemoteGuid), std::move(title), std::move(url));
}

class BookmarksMergeVisitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // now() in the visitor returns kNow for every test; TearDown restores an empty source.
        platform::Time::instance()->setTimeSource([] { return kNow; });
    }
    void TearDown() override { platform::Time::instance()->setTimeSource({}); }

    // Visits one node whose parent is the root.
    BookmarksMergeVisitor& visit(const std::vector<Bookmark>& server, const std::vector<Bookmark>& client,
                                 const MergedNode& merged, std::optional<std::string> parent = kRoot) {
        serverMap = mapOf(server);
        clientMap = mapOf(client);
        visitor = std::make_unique<BookmarksMergeVisitor>(serverMap, clientMap);
        visitor->visit(merged, parent);
        return *visitor;
    }

    ::kurno::testing::ScopedLogger logger;
    BookmarksByUuid serverMap;
    BookmarksByUuid clientMap;
    std::unique_ptr<BookmarksMergeVisitor> visitor;
};

// The merge state alone decides whether a node that differs on both sides goes to the server
// and whether it replaces the host's copy.
TEST_F(BookmarksMergeVisitorTest, TheMergeStateDecidesPushAndReplace) {
    // The two sides differ only in title, so content never hides a change and the state alone
    // decides. The row is always "Merged" with time 10 and order 1: the host's order, since the
    // times are equal, and the icon is kept because the url matches.
    const struct {
        State state;
        bool pushed;
        bool replaced;
    } cases[] = {
        {State::LocalOnly, true, false},  {State::LocalOnlyWithNewLocalStructure, true, true},
        {State::RemoteOnly, false, true}, {State::RemoteOnlyWithNewRemoteStructure, true, true},
        {State::Local, true, false},      {State::LocalWithNewLocalStructure, true, true},
        {State::Remote, false, true},     {State::RemoteWithNewRemoteStructure, true, true},
        {State::Unchanged, false, false}, {State::UnchangedWithNewLocalStructure, false, true},
    };
    for (const auto& each : cases) {
        auto& result = visit({titledBookmark("b", "Server", 10, 1)}, {titledBookmark("b", "Client", 10, 1)},
                             *node("b", each.state, "Merged", "https://a.example/"));
        const std::string name(mergeStateText(each.state));
        EXPECT_EQ(result.itemsToPush().size(), each.pushed ? 1u : 0u) << name;
        EXPECT_EQ(result.actions().size(), each.replaced ? 1u : 0u) << name;
        ASSERT_EQ(result.newSnapshot().size(), 1u) << name;
        const Bookmark merged = data::adapter::toBookmark(result.newSnapshot()[0].payload());
        EXPECT_EQ(merged, titledBookmark("b", "Merged", 10, 1)) << name;
        if (each.replaced) {
            EXPECT_EQ(result.actions()[0], BookmarkSyncAction(ActionType::REPLACE, "b", merged)) << name;
        }
        if (each.pushed) {
            // A pushed item is the snapshot row itself, not a separate copy.
            EXPECT_EQ(result.itemsToPush()[0], result.newSnapshot()[0]) << name;
        }
    }
}

// Time is the newer of both; order is the server's only when its copy is strictly newer.
TEST_F(BookmarksMergeVisitorTest, TheNewerSideGivesTheTimeAndOnlyAStrictlyNewerServerItsOrder) {
    // For example, server 20 against host 10 gives time 20 and the server's order 1. Equal times
    // of 10 give the host's order 2.
    const struct {
        const char* name;
        std::vector<Bookmark> server;
        std::vector<Bookmark> client;
        int64_t time;
        int32_t order;
    } cases[] = {
        {"server newer", {titledBookmark("b", "T", 20, 1)}, {titledBookmark("b", "T", 10, 2)}, 20, 1},
        {"equal times", {titledBookmark("b", "T", 10, 1)}, {titledBookmark("b", "T", 10, 2)}, 10, 2},
        {"client newer", {titledBookmark("b", "T", 10, 1)}, {titledBookmark("b", "T", 30, 2)}, 30, 2},
        {"server only", {titledBookmark("b", "T", 10, 1)}, {}, 10, 1},
        {"client only", {}, {titledBookmark("b", "T", 10, 2)}, 10, 2},
    };
    for (const auto& each : cases) {
        auto& result = visit(each.server, each.client, *node("b", State::Local, "T", "https://a.example/"));
        const Bookmark merged = data::adapter::toBookmark(result.newSnapshot().at(0).payload());
        EXPECT_EQ(merged.updatedAtMs(), each.time) << each.name;
        EXPECT_EQ(merged.order(), each.order) << each.name;
        // The creation time comes from the base copy.
        EXPECT_EQ(merged.createdAtMs(), 7) << each.name;
    }
}

// The icon stays only with the url it belongs to; absent values fall back to the base copy.
TEST_F(BookmarksMergeVisitorTest, TheIconStaysOnlyWithItsUrl) {
    const struct {
        const char* name;
        std::optional<std::string> nodeTitle;
        std::optional<std::string> nodeUrl;
        std::string title;
        std::string url;
        std::optional<std::string> icon;
    } cases[] = {
        {"same url", "New", "https://a.example/", "New", "https://a.example/", "https://a.example/icon"},
        {"other url", "New", "https://b.example/", "New", "https://b.example/", std::nullopt},
        {"no url on the node", std::nullopt, std::nullopt, "Base", "https://a.example/", std::nullopt},
    };
    for (const auto& each : cases) {
        // Only the server holds the bookmark, so its copy, "Base" with url a, is the base.
        auto& result = visit({titledBookmark("b", "Base", 10, 1)}, {},
                             *node("b", State::Remote, each.nodeTitle, each.nodeUrl));
        const Bookmark merged = data::adapter::toBookmark(result.newSnapshot().at(0).payload());
        EXPECT_EQ(merged.title(), each.title) << each.name;
        EXPECT_EQ(merged.url(), each.url) << each.name;
        EXPECT_EQ(merged.iconUrl(), each.icon) << each.name;
    }
}

// The root and the base folder keep whatever title each side gives them: a title alone never
// travels; anything else still does.
TEST_F(BookmarksMergeVisitorTest, FixedFoldersIgnoreTitlesInBothComparisons) {
    const std::string base = data::BASE_FOLDER_UUID;
    // The root has no parent, and the base folder sits under the root. The titles differ on all
    // three copies, yet a fixed folder compares equal, so nothing is pushed or replaced.
    for (const std::string& uuid : {kRoot, base}) {
        const std::optional<std::string> parent =
            uuid == kRoot ? std::nullopt : std::optional<std::string>(kRoot);
        auto& same = visit({titledFolder(uuid, "Server name", 10, parent)},
                           {titledFolder(uuid, "Host name", 10, parent)},
                           *node(uuid, State::LocalWithNewLocalStructure, "Merged name"), parent);
        EXPECT_TRUE(same.itemsToPush().empty()) << uuid;
        EXPECT_TRUE(same.actions().empty()) << uuid;
    }
    // An ordinary folder with the same titles differs on both sides, so it is both pushed and
    // replaced.
    auto& other = visit({titledFolder("f", "Server name", 10)}, {titledFolder("f", "Host name", 10)},
                        *node("f", State::LocalWithNewLocalStructure, "Merged name"));
    EXPECT_EQ(other.itemsToPush().size(), 1u);
    EXPECT_EQ(other.actions().size(), 1u);
}

TEST_F(BookmarksMergeVisitorTest, ANewIdIsGivenToTheHostBeforeTheReplacement) {
    // The server holds "new" and the host holds "old". The host has no copy under "new", so the
    // replacement is queued after the id change.
    auto& result = visit({titledBookmark("new", "T", 10, 1)}, {titledBookmark("old", "T", 10, 1)},
                         *node("new", State::RemoteWithNewRemoteStructure, "T", "https://a.example/", "old"));
    const Bookmark merged = data::adapter::toBookmark(result.newSnapshot().at(0).payload());
    EXPECT_EQ(merged.uuid(), "new");
    EXPECT_EQ(result.actions(), (std::vector<BookmarkSyncAction>{{ActionType::CHANGE_UUID, "old", merged},
                                                                 {ActionType::REPLACE, "new", merged}}));
}

TEST_F(BookmarksMergeVisitorTest, AnOldRemoteGuidIsReportedAndNothingElse) {
    // The server holds nothing, so the node is pushed despite the logged error. LocalOnly replaces
    // nothing on the host.
    auto& result = visit({}, {titledBookmark("b", "T", 10, 1)},
                         *node("b", State::LocalOnly, "T", "https://a.example/", std::nullopt, "was-b"));
    EXPECT_TRUE(logger.recorder().saw(LogLevel::ERROR,
                                      "BookmarksSynchronizer found unexpected argument: Should upload remote "
                                      "guid change: old guid = was-b, "
                                      "new guid = b"));
    EXPECT_EQ(result.itemsToPush().size(), 1u);
    EXPECT_TRUE(result.actions().empty());
}

TEST_F(BookmarksMergeVisitorTest, AGuidNeitherSideHoldsFailsTheMerge) {
    // The node's guid is in neither map.
    EXPECT_THROW(visit({titledBookmark("b", "T", 10, 1)}, {}, *node("elsewhere", State::Remote, "T")),
                 merge::NullValueException);
}

// The desktop bar merged anywhere but directly under the root goes back there with a new time:
// pushed, replaced on the host and kept in the snapshot, with one warning.
TEST_F(BookmarksMergeVisitorTest, TheDesktopBarIsTakenBackUnderTheRoot) {
    const std::string bar = data::DESKTOP_BOOKMARKS_BAR_UUID;
    // Both a foreign parent and no parent count as misplaced.
    for (const std::optional<std::string>& parent :
         {std::optional<std::string>("f"), std::optional<std::string>()}) {
        logger.recorder().clear();
        auto& result = visit({titledFolder(bar, "Bar", 10, "f")}, {titledFolder(bar, "Bar", 10, "f")},
                             *node(bar, State::Unchanged, "Bar"), parent);
        // The expected bar has the clock's time, the root as parent and order 0, which is the
        // order the merge gave it.
        const Bookmark back(bar, "Bar", "", std::nullopt, 7, kNow, true, kRoot, 0);
        EXPECT_EQ(result.actions(), (std::vector<BookmarkSyncAction>{{ActionType::REPLACE, bar, back}}));
        ASSERT_EQ(result.itemsToPush().size(), 1u);
        EXPECT_EQ(data::adapter::toBookmark(result.itemsToPush()[0].payload()), back);
        // The bar's row is the only snapshot row, and it is also the pushed item.
        EXPECT_EQ(result.newSnapshot(), result.itemsToPush());
        EXPECT_EQ(logger.recorder().events(),
                  (std::vector<::kurno::testing::RecordingLogger::Event>{
                      {LogLevel::WARNING, "Desktop bookmarks bar has been moved. Taking it back..."}}));
    }
    // Where it belongs, it is a node like any other.
    logger.recorder().clear();
    // Under the root with equal copies and the Unchanged state, nothing happens and nothing is
    // logged.
    auto& home = visit({titledFolder(bar, "Bar", 10)}, {titledFolder(bar, "Bar", 10)},
                       *node(bar, State::Unchanged, "Bar"));
    EXPECT_TRUE(home.actions().empty());
    EXPECT_TRUE(home.itemsToPush().empty());
    EXPECT_TRUE(logger.recorder().events().empty());
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
