#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sync/client/client_data_provider.h"

namespace kurno::testing {

// The host's browser data held in memory. Tests set the lists; each getter answers its list
// whole, ignoring the limit (so a test can check that the library keeps a longer answer), and
// the limits the library asked with are recorded.
class InMemoryDataProvider final : public com::kurno::sync::client::ClientDataProvider {
public:
    std::vector<com::kurno::sync::data::entity::AllowedHttpWebsite> allowedHttpWebsites;
    std::vector<com::kurno::sync::data::entity::AllowedPopupWebsite> allowedPopupWebsites;
    std::vector<com::kurno::sync::data::entity::Bookmark> bookmarks;
    std::vector<com::kurno::sync::data::entity::Password> passwords;
    std::vector<com::kurno::sync::data::entity::History> history;
    std::vector<com::kurno::sync::data::entity::Tab> tabs;
    // Called by getAllBookmarks and getAllPasswords once they have taken their answer: a user
    // changing the host right after the library read it.
    std::function<void()> afterRead;
    // Called by getAllBookmarks before it takes its answer: a user changing the host while a run
    // is under way, right before the library reads it.
    std::function<void()> beforeRead;

    std::vector<com::kurno::sync::data::entity::AllowedHttpWebsite> getAllAllowedHttpWebsites() override;
    std::vector<com::kurno::sync::data::entity::AllowedPopupWebsite> getAllAllowedPopupWebsites() override;
    std::vector<com::kurno::sync::data::entity::Bookmark> getAllBookmarks() override;
    std::vector<com::kurno::sync::data::entity::Password> getAllPasswords() override;
    std::vector<com::kurno::sync::data::entity::History> getHistory(int32_t maxCount) override;
    std::vector<com::kurno::sync::data::entity::Tab> getTabs(int32_t maxCount) override;

    // The maxCount of every getHistory / getTabs call, in call order.
    const std::vector<int32_t>& historyLimits() const { return historyLimits_; }
    const std::vector<int32_t>& tabsLimits() const { return tabsLimits_; }
    int bookmarksCalls() const { return bookmarksCalls_; }
    int passwordsCalls() const { return passwordsCalls_; }
    int allowedWebsitesCalls() const { return allowedWebsitesCalls_; }

private:
    std::vector<int32_t> historyLimits_;
    std::vector<int32_t> tabsLimits_;
    int bookmarksCalls_ = 0;
    int passwordsCalls_ = 0;
    int allowedWebsitesCalls_ = 0;
};

}  // namespace kurno::testing
