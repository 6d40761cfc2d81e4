#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "sync/client/sync_actions_performer.h"

namespace kurno::testing {

// The host's action appliers: records every list it receives, per kind, and answers from a
// script per kind. Without a scripted reply left it answers the default (applied).
class ScriptedActionsPerformer final : public com::kurno::sync::client::SyncActionsPerformer {
public:
    enum class Kind { AllowedHttpWebsite, AllowedPopupWebsite, Bookmark, History, Password };

    // One scripted reply: applied (true), refused (false), or a failure thrown as
    // std::runtime_error with the given message.
    struct Reply {
        bool applied = true;
        std::optional<std::string> failure;
    };
    static Reply applied() { return {true, std::nullopt}; }
    static Reply refused() { return {false, std::nullopt}; }
    static Reply fails(std::string message) { return {false, std::move(message)}; }

    // Appends replies for the next calls of that kind, answered in order.
    void script(Kind kind, std::vector<Reply> replies);
    void setDefaultReply(Reply reply) { defaultReply_ = std::move(reply); }

    bool applyAllowedHttpWebsitesActions(
        std::vector<com::kurno::sync::data::synchronization::AllowedHttpWebsiteSyncAction> actions) override;
    bool applyAllowedPopupWebsitesActions(
        std::vector<com::kurno::sync::data::synchronization::AllowedPopupWebsiteSyncAction> actions) override;
    bool applyBookmarkActions(
        std::vector<com::kurno::sync::data::synchronization::BookmarkSyncAction> actions) override;
    bool applyHistoryActions(
        std::vector<com::kurno::sync::data::synchronization::HistorySyncAction> actions) override;
    bool applyPasswordActions(
        std::vector<com::kurno::sync::data::synchronization::PasswordSyncAction> actions) override;

    // Every list received, one entry per call, in call order.
    template <class Action>
    using Calls = std::vector<std::vector<Action>>;
    const Calls<com::kurno::sync::data::synchronization::AllowedHttpWebsiteSyncAction>&
    allowedHttpWebsiteCalls() const {
        return allowedHttpWebsiteCalls_;
    }
    const Calls<com::kurno::sync::data::synchronization::AllowedPopupWebsiteSyncAction>&
    allowedPopupWebsiteCalls() const {
        return allowedPopupWebsiteCalls_;
    }
    const Calls<com::kurno::sync::data::synchronization::BookmarkSyncAction>& bookmarkCalls() const {
        return bookmarkCalls_;
    }
    const Calls<com::kurno::sync::data::synchronization::HistorySyncAction>& historyCalls() const {
        return historyCalls_;
    }
    const Calls<com::kurno::sync::data::synchronization::PasswordSyncAction>& passwordCalls() const {
        return passwordCalls_;
    }

private:
    // Pops the next scripted reply of the kind (or takes the default); throws a scripted failure.
    bool answer(Kind kind);

    std::array<std::deque<Reply>, 5> scripts_;
    Reply defaultReply_ = applied();
    Calls<com::kurno::sync::data::synchronization::AllowedHttpWebsiteSyncAction> allowedHttpWebsiteCalls_;
    Calls<com::kurno::sync::data::synchronization::AllowedPopupWebsiteSyncAction> allowedPopupWebsiteCalls_;
    Calls<com::kurno::sync::data::synchronization::BookmarkSyncAction> bookmarkCalls_;
    Calls<com::kurno::sync::data::synchronization::HistorySyncAction> historyCalls_;
    Calls<com::kurno::sync::data::synchronization::PasswordSyncAction> passwordCalls_;
};

}  // namespace kurno::testing
