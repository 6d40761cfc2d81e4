/*
 * Wraps a device's data provider, actions performer, logger and settings, so every call the engine
 * makes to its host reports to one HostCallObserver. The observer numbers each call and runs the
 * armed hook. Reads report before they forward, applies and settings writes report after, and log
 * lines report after the recording logger has them. The constructor replaces the device's
 * dataProvider and actionsPerformer, so it must run before open() builds the engine.
 */
#include "testing/simulation/host_call_observer.h"

#include <string_view>
#include <utility>

namespace kurno::testing::simulation {

namespace {

namespace entity = com::kurno::sync::data::entity;
namespace syncdata = com::kurno::sync::data::synchronization;

class ObservedDataProvider final : public com::kurno::sync::client::ClientDataProvider {
public:
    // The observer is held by reference, so it must outlive any engine that calls through this
    // provider.
    ObservedDataProvider(HostCallObserver& observer, std::shared_ptr<InMemoryDataProvider> data)
        : observer_(observer), data_(std::move(data)) {}

    std::vector<entity::AllowedHttpWebsite> getAllAllowedHttpWebsites() override {
        observer_.called("getAllAllowedHttpWebsites");
        return data_->getAllAllowedHttpWebsites();
    }
    std::vector<entity::AllowedPopupWebsite> getAllAllowedPopupWebsites() override {
        observer_.called("getAllAllowedPopupWebsites");
        return data_->getAllAllowedPopupWebsites();
    }
    std::vector<entity::Bookmark> getAllBookmarks() override {
        observer_.called("getAllBookmarks");
        return data_->getAllBookmarks();
    }
    std::vector<entity::Password> getAllPasswords() override {
        observer_.called("getAllPasswords");
        return data_->getAllPasswords();
    }
    std::vector<entity::History> getHistory(int32_t maxCount) override {
        observer_.called("getHistory");
        return data_->getHistory(maxCount);
    }
    std::vector<entity::Tab> getTabs(int32_t maxCount) override {
        observer_.called("getTabs");
        return data_->getTabs(maxCount);
    }

private:
    HostCallObserver& observer_;
    std::shared_ptr<InMemoryDataProvider> data_;
};

class ObservedActionsPerformer final : public com::kurno::sync::client::SyncActionsPerformer {
public:
    ObservedActionsPerformer(HostCallObserver& observer, std::shared_ptr<ApplyingActionsPerformer> performer)
        : observer_(observer), performer_(std::move(performer)) {}

    bool applyAllowedHttpWebsitesActions(
        std::vector<syncdata::AllowedHttpWebsiteSyncAction> actions) override {
        return apply("applyAllowedHttpWebsitesActions",
                     &ApplyingActionsPerformer::applyAllowedHttpWebsitesActions, std::move(actions));
    }
    bool applyAllowedPopupWebsitesActions(
        std::vector<syncdata::AllowedPopupWebsiteSyncAction> actions) override {
        return apply("applyAllowedPopupWebsitesActions",
                     &ApplyingActionsPerformer::applyAllowedPopupWebsitesActions, std::move(actions));
    }
    bool applyBookmarkActions(std::vector<syncdata::BookmarkSyncAction> actions) override {
        return apply("applyBookmarkActions", &ApplyingActionsPerformer::applyBookmarkActions,
                     std::move(actions));
    }
    bool applyHistoryActions(std::vector<syncdata::HistorySyncAction> actions) override {
        return apply("applyHistoryActions", &ApplyingActionsPerformer::applyHistoryActions,
                     std::move(actions));
    }
    bool applyPasswordActions(std::vector<syncdata::PasswordSyncAction> actions) override {
        return apply("applyPasswordActions", &ApplyingActionsPerformer::applyPasswordActions,
                     std::move(actions));
    }

private:
    // Forwards to the performer first and reports only after it returns. The hook therefore sees
    // the host as the apply left it, even when the apply answered false. An apply that throws is
    // not reported.
    template <class Action>
    bool apply(const char* name, bool (ApplyingActionsPerformer::*applyList)(std::vector<Action>),
               std::vector<Action> actions) {
        const bool applied = ((*performer_).*applyList)(std::move(actions));
        observer_.called(name);
        return applied;
    }

    HostCallObserver& observer_;
    std::shared_ptr<ApplyingActionsPerformer> performer_;
};

class ObservedLogger final : public com::kurno::sync::client::ClientLogger {
public:
    ObservedLogger(HostCallObserver& observer, std::shared_ptr<RecordingLogger> logger)
        : observer_(observer), logger_(std::move(logger)) {}

    bool shouldPrintLogs() const override { return logger_->shouldPrintLogs(); }
    void onLogEvent(com::kurno::sync::client::LogLevel level, const std::string& message) override {
        logger_->onLogEvent(level, message);
        // The recording logger gets the line first, so it still holds the line if the hook throws.
        observer_.logged(message);
    }

private:
    HostCallObserver& observer_;
    std::shared_ptr<RecordingLogger> logger_;
};

// The prefix of the line that opens each entity's run; logged() takes the entity's name from the
// text after it.
constexpr std::string_view kRunStart = "Starting synchronization for entity = ";

}  // namespace

HostCallObserver::HostCallObserver(SimulatedDevice& device) {
    // The settings object is hooked in place through beforeRead and afterWrite. The data provider
    // and performer are swapped for wrappers over the device's originals.
    logger_ = std::make_shared<ObservedLogger>(*this, device.logger);
    device.dataProvider = std::make_shared<ObservedDataProvider>(*this, device.data);
    device.actionsPerformer = std::make_shared<ObservedActionsPerformer>(*this, device.performer);
    device.settings->beforeRead = [this] { called("setting read"); };
    device.settings->afterWrite = [this] { called("setting write"); };
}

// Arming resets the count, so the call numbers passed to the hook start at 1 again. Only calls on
// the arming thread are counted from now on.
void HostCallObserver::arm(Hook hook) {
    hook_ = std::move(hook);
    armedThread_ = std::this_thread::get_id();
    calls_ = 0;
}

void HostCallObserver::disarm() {
    // The count is kept, so calls() still answers the last arming's total after disarming: a
    // disarmed observer counts nothing more.
    hook_ = nullptr;
}

void HostCallObserver::logged(const std::string& message) {
    // For "Starting synchronization for entity = bookmark..." the entity becomes "bookmark": the
    // text after the prefix, cut at the first "...". Lines between two such starts keep the last
    // entity's name, and lines before any start get an empty name.
    if (message.starts_with(kRunStart)) {
        entity_ = message.substr(kRunStart.size());
        entity_ = entity_.substr(0, entity_.find("..."));
    }
    called("log " + entity_ + ": " + message);
}

void HostCallObserver::called(const std::string& name) {
    // This guard also stops counting. Calls from other threads, calls the hook itself makes to the
    // host, and calls while disarmed get no number.
    if (std::this_thread::get_id() != armedThread_ || inHook_ || !hook_) return;
    inHook_ = true;
    // The flag is cleared on both paths, so a hook that throws leaves the observer usable and its
    // exception reaches the engine's call.
    try {
        hook_(++calls_, name);
    } catch (...) {
        inHook_ = false;
        throw;
    }
    inHook_ = false;
}

}  // namespace kurno::testing::simulation
