#include "sync/synchronization/site_lists/allowed_websites_synchronizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sync/client/log.h"
#include "sync/synchronization/impl/synchronizers_test_support.h"
#include "sync/synchronization/site_lists/allowed_http_websites_synchronizer.h"
#include "sync/synchronization/site_lists/allowed_popup_websites_synchronizer.h"
#include "testing/host/recording_logger.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using ::testing::ElementsAre;
using testing::LocalSyncServer;
using testing::SyncDevice;
using ::testing::UnorderedElementsAre;
using testing::WireItem;

// One of the two permission lists, seen from the tests.
struct WebsiteList {
    std::string name;
    std::string entity;
    std::function<testing::SynchronizerRun(const SyncDevice&)> make;
    // The host holds the site and has reported it as a local change.
    std::function<void(SyncDevice&, const std::string& host)> addLocally;
    // The host no longer holds the site and has reported its removal.
    std::function<void(SyncDevice&, const std::string& host)> removeLocally;
    std::function<std::vector<std::string>(const SyncDevice&)> hostHolds;
    std::function<std::vector<std::string>(const SyncDevice&)> pending;
};

void PrintTo(const WebsiteList& list, std::ostream* out) {
    *out << list.name;
}

template <class Website>
std::vector<std::string> hostsOf(const std::vector<Website>& websites) {
    std::vector<std::string> hosts;
    for (const auto& website : websites)
        hosts.push_back(website.host());
    return hosts;
}

std::vector<WebsiteList> websiteLists() {
    using data::entity::AllowedHttpWebsite;
    using data::entity::AllowedPopupWebsite;
    return {
        {"Popup", data::EntityTypeName::ALLOWED_POPUP_WEBSITE,
         [](const SyncDevice& device) { return testing::runOf(device.popupWebsitesSynchronizer()); },
         [](SyncDevice& device, const std::string& host) {
             device.data.allowedPopupWebsites.emplace_back(host);
             device.popupWebsites()->insert({AllowedPopupWebsite(host)});
         },
         [](SyncDevice& device, const std::string& host) {
             std::erase_if(device.data.allowedPopupWebsites,
                           [&](const auto& site) { return site.host() == host; });
             device.db->allowedPopupWebsiteQueries().insert(host, "", true);
         },
         [](const SyncDevice& device) { return hostsOf(device.data.allowedPopupWebsites); },
         [](const SyncDevice& device) { return testing::uuidsOfRows(device.popupWebsites()->getAll()); }},
        {"Http", data::EntityTypeName::ALLOWED_HTTP_WEBSITE,
         [](const SyncDevice& device) { return testing::runOf(device.httpWebsitesSynchronizer()); },
         [](SyncDevice& device, const std::string& host) {
             device.data.allowedHttpWebsites.emplace_back(host);
             device.httpWebsites()->insert({AllowedHttpWebsite(host)});
         },
         [](SyncDevice& device, const std::string& host) {
             std::erase_if(device.data.allowedHttpWebsites,
                           [&](const auto& site) { return site.host() == host; });
             device.db->allowedHttpWebsiteQueries().insert(host, "", true);
         },
         [](const SyncDevice& device) { return hostsOf(device.data.allowedHttpWebsites); },
         [](const SyncDevice& device) { return testing::uuidsOfRows(device.httpWebsites()->getAll()); }},
    };
}

class AllowedWebsitesSynchronizerTest : public ::testing::TestWithParam<WebsiteList> {
protected:
    void SetUp() override { client::setLogger(logger); }
    void TearDown() override { client::setLogger(nullptr); }

    const WebsiteList& list() const { return GetParam(); }

    std::string payloadOf(const std::string& host) const { return "{\"host\":\"" + host + "\"}"; }

    LocalSyncServer server;
    SyncDevice device{server, "device-A"};
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
};

// Pulled a (added elsewhere) and b (removed elsewhere) against local changes b and c: the host
// applies both pulled changes, and only c is pushed: on the same site the server wins.
TEST_P(AllowedWebsitesSynchronizerTest, TheServerWinsOnTheSameSiteAndOnlyTheOtherLocalChangesArePushed) {
    server.state().appendItems(LocalSyncServer::kProfileId, {{"a.org", list().entity, payloadOf("a.org")},
                                                             {"b.org", list().entity, "", true}});
    list().addLocally(device, "b.org");
    list().addLocally(device, "c.org");

    ASSERT_TRUE(list().make(device).performSync());

    EXPECT_THAT(list().hostHolds(device), ElementsAre("c.org", "a.org"));
    const auto onServer = server.state().items(LocalSyncServer::kProfileId, list().entity);
    ASSERT_EQ(onServer.size(), 3u);
    EXPECT_EQ(onServer[2].uuid, "c.org");
    EXPECT_EQ(onServer[2].payload, payloadOf("c.org"));
    EXPECT_FALSE(onServer[2].isDeleted);
    // Both local changes are done with: b was overridden, c went up.
    EXPECT_TRUE(list().pending(device).empty());
}

// A push whose reply is lost has still reached the server, so the next run pulls the site back
// from the old offset. Removed since, the site must stay removed: the echo of the device's own
// older state does not win over the newer change, which is pushed instead.
TEST_P(AllowedWebsitesSynchronizerTest, ASiteRemovedAfterItsPushLostTheReplyStaysRemoved) {
    list().addLocally(device, "a.org");
    server.faults().add(::kurno::testing::server::kPushPath, 1,
                        ::kurno::testing::server::Fault::truncatedReply(5));
    ASSERT_FALSE(list().make(device).performSync());
    server.faults().clear();
    ASSERT_EQ(server.state().items(LocalSyncServer::kProfileId, list().entity).size(), 1u);

    list().removeLocally(device, "a.org");
    ASSERT_TRUE(list().make(device).performSync());

    EXPECT_TRUE(list().hostHolds(device).empty());
    const auto onServer = server.state().items(LocalSyncServer::kProfileId, list().entity);
    ASSERT_EQ(onServer.size(), 2u);
    EXPECT_EQ(onServer[1].uuid, "a.org");
    EXPECT_TRUE(onServer[1].isDeleted);
    EXPECT_TRUE(list().pending(device).empty());
}

// The pending rows of the sites the server sent go just before the host applies the server's
// versions; a host that cannot apply them leaves them unapplied, so those rows come back and the
// failed run keeps every local change for the next one.
TEST_P(AllowedWebsitesSynchronizerTest, AHostThatCannotApplyThePulledSitesKeepsEveryPendingChange) {
    server.state().appendItems(LocalSyncServer::kProfileId, {{"b.org", list().entity, "", true}});
    list().addLocally(device, "b.org");
    list().addLocally(device, "c.org");
    device.host->refuseAll = true;

    EXPECT_FALSE(list().make(device).performSync());

    EXPECT_THAT(list().hostHolds(device), ElementsAre("b.org", "c.org"));
    EXPECT_THAT(list().pending(device), UnorderedElementsAre("b.org", "c.org"));
    EXPECT_TRUE(server.journal().bodies("/profile_sync_post").empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, AllowedWebsitesSynchronizerTest, ::testing::ValuesIn(websiteLists()),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
