/*
 * Answers the library's action calls from a FIFO of scripted replies per kind, held in scripts_
 * and indexed by the Kind value. Each apply method first records the list it received, then takes
 * its reply from answer(). script() may be called at any time; its replies queue behind those
 * still unused.
 */
#include "testing/host/scripted_actions_performer.h"

#include <stdexcept>

namespace kurno::testing {

using namespace com::kurno::sync::data::synchronization;

void ScriptedActionsPerformer::script(Kind kind, std::vector<Reply> replies) {
    // Kind has five values, matching the five queues; at() throws std::out_of_range for any other
    // index.
    auto& queue = scripts_.at(static_cast<size_t>(kind));
    for (auto& reply : replies) {
        queue.push_back(std::move(reply));
    }
}

bool ScriptedActionsPerformer::answer(Kind kind) {
    auto& queue = scripts_.at(static_cast<size_t>(kind));
    // The default is copied, so it stays in place for every later unscripted call.
    Reply reply = defaultReply_;
    if (!queue.empty()) {
        reply = std::move(queue.front());
        queue.pop_front();
    }
    // A failure is thrown instead of returning, whatever the applied flag holds.
    if (reply.failure) {
        throw std::runtime_error(*reply.failure);
    }
    return reply.applied;
}

bool ScriptedActionsPerformer::applyAllowedHttpWebsitesActions(
    std::vector<AllowedHttpWebsiteSyncAction> actions) {
    // The list is recorded before answering, so a call whose scripted reply throws still shows up
    // in allowedHttpWebsiteCalls().
    allowedHttpWebsiteCalls_.push_back(std::move(actions));
    return answer(Kind::AllowedHttpWebsite);
}

bool ScriptedActionsPerformer::applyAllowedPopupWebsitesActions(
    std::vector<AllowedPopupWebsiteSyncAction> actions) {
    allowedPopupWebsiteCalls_.push_back(std::move(actions));
    return answer(Kind::AllowedPopupWebsite);
}

bool ScriptedActionsPerformer::applyBookmarkActions(std::vector<BookmarkSyncAction> actions) {
    bookmarkCalls_.push_back(std::move(actions));
    return answer(Kind::Bookmark);
}

bool ScriptedActionsPerformer::applyHistoryActions(std::vector<HistorySyncAction> actions) {
    historyCalls_.push_back(std::move(actions));
    return answer(Kind::History);
}

bool ScriptedActionsPerformer::applyPasswordActions(std::vector<PasswordSyncAction> actions) {
    passwordCalls_.push_back(std::move(actions));
    return answer(Kind::Password);
}

}  // namespace kurno::testing
