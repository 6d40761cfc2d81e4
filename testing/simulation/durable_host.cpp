/*
 * Puts wrappers between a simulated device's engine and its host data so that DurableHost counts
 * every call. Getters are counted once on entry. An apply is counted on entry and again after the
 * host state file is saved. A setting write is saved and then counted once. A crash at the count
 * after a save therefore lands with the change on disk but before the engine hears it is done. The
 * constructor swaps the device's provider and performer, so it must run before the device is
 * opened.
 */
#include "testing/simulation/durable_host.h"

#include <csignal>
#include <utility>

#include "testing/simulation/host_state_file.h"

namespace kurno::testing::simulation {

namespace {

namespace entity = com::kurno::sync::data::entity;
namespace syncdata = com::kurno::sync::data::synchronization;

// Counts each getter call, then forwards it unchanged to the in-memory data.
class CountedDataProvider final : public com::kurno::sync::client::ClientDataProvider {
public:
    CountedDataProvider(DurableHost& host, std::shared_ptr<InMemoryDataProvider> data)
        : host_(host), data_(std::move(data)) {}

    std::vector<entity::AllowedHttpWebsite> getAllAllowedHttpWebsites() override {
        host_.called();
        return data_->getAllAllowedHttpWebsites();
    }
    std::vector<entity::AllowedPopupWebsite> getAllAllowedPopupWebsites() override {
        host_.called();
        return data_->getAllAllowedPopupWebsites();
    }
    std::vector<entity::Bookmark> getAllBookmarks() override {
        host_.called();
        return data_->getAllBookmarks();
    }
    std::vector<entity::Password> getAllPasswords() override {
        host_.called();
        return data_->getAllPasswords();
    }
    std::vector<entity::History> getHistory(int32_t maxCount) override {
        host_.called();
        return data_->getHistory(maxCount);
    }
    std::vector<entity::Tab> getTabs(int32_t maxCount) override {
        host_.called();
        return data_->getTabs(maxCount);
    }

private:
    DurableHost& host_;
    std::shared_ptr<InMemoryDataProvider> data_;
};

// Sends each list of actions through apply, so every kind is counted and saved the same way.
class SavingActionsPerformer final : public com::kurno::sync::client::SyncActionsPerformer {
public:
    SavingActionsPerformer(DurableHost& host, std::shared_ptr<ApplyingActionsPerformer> performer)
        : host_(host), performer_(std::move(performer)) {}

    bool applyAllowedHttpWebsitesActions(
        std::vector<syncdata::AllowedHttpWebsiteSyncAction> actions) override {
        return apply(&ApplyingActionsPerformer::applyAllowedHttpWebsitesActions, std::move(actions));
    }
    bool applyAllowedPopupWebsitesActions(
        std::vector<syncdata::AllowedPopupWebsiteSyncAction> actions) override {
        return apply(&ApplyingActionsPerformer::applyAllowedPopupWebsitesActions, std::move(actions));
    }
    bool applyBookmarkActions(std::vector<syncdata::BookmarkSyncAction> actions) override {
        return apply(&ApplyingActionsPerformer::applyBookmarkActions, std::move(actions));
    }
    bool applyHistoryActions(std::vector<syncdata::HistorySyncAction> actions) override {
        return apply(&ApplyingActionsPerformer::applyHistoryActions, std::move(actions));
    }
    bool applyPasswordActions(std::vector<syncdata::PasswordSyncAction> actions) override {
        return apply(&ApplyingActionsPerformer::applyPasswordActions, std::move(actions));
    }

private:
    // Counts, applies, saves, counts again. If the first call from the engine is an apply,
    // crashAtCall 1 kills before it runs and 2 kills right after its result is on disk.
    template <class Action>
    bool apply(bool (ApplyingActionsPerformer::*applyList)(std::vector<Action>),
               std::vector<Action> actions) {
        host_.called();
        // Calls the member pointer on the shared performer; its result is returned only after the
        // save and the second count.
        const bool applied = ((*performer_).*applyList)(std::move(actions));
        host_.save();
        host_.called();
        return applied;
    }

    DurableHost& host_;
    std::shared_ptr<ApplyingActionsPerformer> performer_;
};

}  // namespace

// Replaces the provider and performer the engine will use with wrappers that call back into this
// host.
DurableHost::DurableHost(SimulatedDevice& device, int crashAtCall)
    : device_(device), crashAtCall_(crashAtCall) {
    device.dataProvider = std::make_shared<CountedDataProvider>(*this, device.data);
    device.actionsPerformer = std::make_shared<SavingActionsPerformer>(*this, device.performer);
    // Captures this, so the DurableHost must outlive every settings write that can still happen.
    device.settings->afterWrite = [this] {
        save();
        called();
    };
}

void DurableHost::save() {
    saveHostState(*device_.data, *device_.settings, device_.hostStateFile());
}

void DurableHost::called() {
    // SIGKILL cannot be caught, so no destructor or flush runs after it. The counter is 1 or more
    // when compared, so crashAtCall 0 never matches.
    if (++calls_ == crashAtCall_) std::raise(SIGKILL);
}

}  // namespace kurno::testing::simulation
