// Passwords and bookmarks have no outbox of edits: a run decides from the host's items as it read
// them. The user may edit an item right after that read, while the run merges; the server's older
// version must not overwrite that edit, which is the user's last word on both devices.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/folder_ids.h"
#include "sync/platform/time.h"
#include "sync/synchronization/bookmarks/bookmark_tree_test_support.h"
#include "sync/synchronization/bookmarks/bookmarks_test_support.h"
#include "sync/synchronization/passwords/passwords_test_support.h"
#include "testing/host/recording_logger.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using ::kurno::testing::InMemoryDataProvider;
using ::kurno::testing::server::LocalSyncServer;
using sync::data::entity::Bookmark;
using sync::data::entity::Password;

enum class Side { A, B };

constexpr const char* kUuid = "p";

// Two devices of one profile holding one item, of which the tests follow one value.
class TwoDevicesWithOneItem {
public:
    virtual ~TwoDevicesWithOneItem() = default;
    // A makes the item with value "first"; both devices sync.
    virtual void startInStep() = 0;
    // The user gives the item a new value on one device, later than anything before.
    virtual void edit(Side side, const std::string& value) = 0;
    virtual bool sync(Side side) = 0;
    virtual std::optional<std::string> valueOn(Side side) const = 0;
    // The value of the server's last version of the item.
    virtual std::optional<std::string> valueOnServer() const = 0;
    virtual InMemoryDataProvider& host(Side side) = 0;
};

// The last payload the server holds for the item.
std::optional<std::string> lastPayloadOnServer(LocalSyncServer& server, const std::string& entity) {
    std::optional<std::string> last;
    for (const auto& item : server.state().items(LocalSyncServer::kProfileId, entity))
        if (item.uuid == kUuid) last = item.isDeleted ? std::nullopt : std::optional(item.payload);
    return last;
}

class TwoDevicesWithOnePassword final : public TwoDevicesWithOneItem {
public:
    explicit TwoDevicesWithOnePassword(LocalSyncServer& server)
        : server_(server), a_(server, "A"), b_(server, "B") {}

    void startInStep() override {
        a_.hostData->passwords = {Password(kUuid, "bank.example", "me", "first", tick())};
        sync(Side::A);
        sync(Side::B);
    }
    void edit(Side side, const std::string& value) override {
        for (Password& password : device(side).hostData->passwords)
            if (password.uuid() == kUuid)
                password = Password(kUuid, password.host(), password.login(), value, tick());
    }
    bool sync(Side side) override {
        tick();
        return device(side).sync();
    }
    std::optional<std::string> valueOn(Side side) const override {
        for (const Password& password : device(side).hostData->passwords)
            if (password.uuid() == kUuid) return password.password();
        return std::nullopt;
    }
    std::optional<std::string> valueOnServer() const override {
        const auto payload = lastPayloadOnServer(server_, "password");
        if (!payload) return std::nullopt;
        return sync::data::adapter::toPassword(*payload).password();
    }
    InMemoryDataProvider& host(Side side) override { return *device(side).hostData; }

private:
    // One clock for both devices: every step is later than the one before.
    int64_t tick() {
        now_ += 1'000;
        a_.now = b_.now = now_;
        return now_;
    }
    testing::PasswordsDevice& device(Side side) { return side == Side::A ? a_ : b_; }
    const testing::PasswordsDevice& device(Side side) const { return side == Side::A ? a_ : b_; }

    LocalSyncServer& server_;
    testing::PasswordsDevice a_;
    testing::PasswordsDevice b_;
    int64_t now_ = testing::kClock;
};

// Which value of the bookmark the user edits.
enum class BookmarkValue { Title, Url };

// Where every url of the bookmark starts; the value followed is the rest.
constexpr std::string_view kUrlBase = "https://example.org/";

class TwoDevicesWithOneBookmark final : public TwoDevicesWithOneItem {
public:
    TwoDevicesWithOneBookmark(LocalSyncServer& server, BookmarkValue value)
        : server_(server), value_(value), a_(server, "A"), b_(server, "B") {
        platform::Time::instance()->setTimeSource([this] { return now_; });
    }
    ~TwoDevicesWithOneBookmark() override { platform::Time::instance()->setTimeSource({}); }

    void startInStep() override {
        const int64_t at = tick();
        a_.host().bookmarks = {
            Bookmark(testing::kRoot, "Bookmarks", "", std::nullopt, at, at, true, std::nullopt, 0),
            withValue(Bookmark(kUuid, "Title", "https://p.example/", "https://p.example/i", at, at, false,
                               testing::kRoot, 0),
                      "first")};
        b_.host().bookmarks = {a_.host().bookmarks.front()};
        sync(Side::A);
        sync(Side::B);
    }
    void edit(Side side, const std::string& value) override {
        const Bookmark* before = device(side).onHost(kUuid);
        const Bookmark edited(before->uuid(), before->title(), before->url(), before->iconUrl(),
                              before->createdAtMs(), tick(), false, before->parentFolderUuid(),
                              before->order());
        device(side).editOnHost(withValue(edited, value));
    }
    bool sync(Side side) override {
        tick();
        return device(side).sync();
    }
    std::optional<std::string> valueOn(Side side) const override {
        const Bookmark* held = device(side).onHost(kUuid);
        if (held == nullptr) return std::nullopt;
        return valueOf(*held);
    }
    std::optional<std::string> valueOnServer() const override {
        const auto payload = lastPayloadOnServer(server_, "bookmark");
        if (!payload) return std::nullopt;
        return valueOf(sync::data::adapter::toBookmark(*payload));
    }
    InMemoryDataProvider& host(Side side) override { return device(side).host(); }

private:
    int64_t tick() { return now_ += 1'000; }
    std::string valueOf(const Bookmark& bookmark) const {
        if (value_ == BookmarkValue::Title) return bookmark.title();
        return bookmark.url().starts_with(kUrlBase) ? bookmark.url().substr(kUrlBase.size()) : bookmark.url();
    }
    Bookmark withValue(const Bookmark& bookmark, const std::string& value) const {
        const bool title = value_ == BookmarkValue::Title;
        return Bookmark(bookmark.uuid(), title ? value : bookmark.title(),
                        title ? bookmark.url() : std::string(kUrlBase) + value, bookmark.iconUrl(),
                        bookmark.createdAtMs(), bookmark.updatedAtMs(), bookmark.isFolder(),
                        bookmark.parentFolderUuid(), bookmark.order());
    }
    testing::BookmarksTestDevice& device(Side side) { return side == Side::A ? a_ : b_; }
    const testing::BookmarksTestDevice& device(Side side) const { return side == Side::A ? a_ : b_; }

    LocalSyncServer& server_;
    BookmarkValue value_;
    testing::BookmarksTestDevice a_;
    testing::BookmarksTestDevice b_;
    int64_t now_ = 1'000'000;
};

struct EditedKind {
    const char* name;
    std::function<std::unique_ptr<TwoDevicesWithOneItem>(LocalSyncServer&)> make;
};

void PrintTo(const EditedKind& kind, std::ostream* out) {
    *out << kind.name;
}

// When A's user makes the last edit.
enum class EditedOnA { BeforeTheRun, RightAfterTheRunReadTheHost };

std::string nameOf(EditedOnA moment) {
    return moment == EditedOnA::BeforeTheRun ? "BeforeTheRun" : "RightAfterTheRunReadTheHost";
}

void PrintTo(EditedOnA moment, std::ostream* out) {
    *out << nameOf(moment);
}

class EditDuringMergeTest : public ::testing::TestWithParam<std::tuple<EditedKind, EditedOnA>> {
protected:
    void SetUp() override { client::setLogger(logger); }
    void TearDown() override { client::setLogger(nullptr); }

    LocalSyncServer server;
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
};

// B edits the item and syncs; then A's user edits it too, and A syncs. A's edit is the later one:
// A's run does not apply B's version over it, the next runs push it, and both devices and the
// server end with it.
TEST_P(EditDuringMergeTest, TheLaterEditOnTheSyncingDeviceWinsEverywhere) {
    const auto& [kind, moment] = GetParam();
    const std::unique_ptr<TwoDevicesWithOneItem> devices = kind.make(server);
    devices->startInStep();
    ASSERT_EQ(devices->valueOn(Side::B), "first");
    devices->edit(Side::B, "fromB");
    ASSERT_TRUE(devices->sync(Side::B));

    if (moment == EditedOnA::BeforeTheRun) {
        devices->edit(Side::A, "fromA");
    } else {
        devices->host(Side::A).afterRead = [&devices, done = false]() mutable {
            if (!std::exchange(done, true)) devices->edit(Side::A, "fromA");
        };
    }
    ASSERT_TRUE(devices->sync(Side::A));
    devices->host(Side::A).afterRead = nullptr;
    EXPECT_EQ(devices->valueOn(Side::A), "fromA") << "the run overwrote the user's edit";

    ASSERT_TRUE(devices->sync(Side::A));
    ASSERT_TRUE(devices->sync(Side::B));
    EXPECT_EQ(devices->valueOn(Side::A), "fromA");
    EXPECT_EQ(devices->valueOn(Side::B), "fromA");
    EXPECT_EQ(devices->valueOnServer(), "fromA");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EditDuringMergeTest,
    ::testing::Combine(::testing::Values(EditedKind{"Password",
                                                    [](LocalSyncServer& server) {
                                                        return std::make_unique<TwoDevicesWithOnePassword>(
                                                            server);
                                                    }},
                                         EditedKind{"BookmarkTitle",
                                                    [](LocalSyncServer& server) {
                                                        return std::make_unique<TwoDevicesWithOneBookmark>(
                                                            server, BookmarkValue::Title);
                                                    }},
                                         EditedKind{"BookmarkUrl",
                                                    [](LocalSyncServer& server) {
                                                        return std::make_unique<TwoDevicesWithOneBookmark>(
                                                            server, BookmarkValue::Url);
                                                    }}),
                       ::testing::Values(EditedOnA::BeforeTheRun, EditedOnA::RightAfterTheRunReadTheHost)),
    [](const auto& row) {
        return std::string(std::get<0>(row.param).name) + "_" + nameOf(std::get<1>(row.param));
    });

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
