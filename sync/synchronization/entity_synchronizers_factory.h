#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sync/client/client_data_provider.h"
#include "sync/client/client_settings.h"
#include "sync/client/sync_actions_performer.h"
#include "sync/data/model/object.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/encryption/sync_item_encrypter.h"
#include "sync/platform/profile_api_client.h"
#include "sync/store/sync_database.h"
#include "sync/synchronization/entity_synchronizer.h"

namespace com::kurno::sync::synchronization {

// Builds the synchronizers of one scope for one sync request: every call makes new
// synchronizers over new repositories, so that nothing but the stored state carries over from
// one request to the next.
class EntitySynchronizersFactory : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.EntitySynchronizersFactory", util::Object)

    // What the synchronizers are built over; the manager's own references.
    struct Collaborators {
        std::shared_ptr<store::SyncDatabase> database;
        std::shared_ptr<client::ClientDataProvider> dataProvider;
        std::shared_ptr<client::SyncActionsPerformer> actionsPerformer;
        std::shared_ptr<client::ClientSettings> clientSettings;
        std::shared_ptr<data::api::ProfileApiClient> profileApiClient;
        // Given to the passwords synchronizer only.
        std::shared_ptr<encryption::SyncItemEncrypter> itemEncrypter;
    };

    // One synchronizer, ready to run once. The runs of different entities differ in their kind
    // of action, so the manager sees each through its text form and its run.
    struct SynchronizerRun {
        std::string name;
        std::function<bool()> performSync;
        // The synchronizer itself, for what every kind shares.
        std::shared_ptr<EntitySynchronizerBase> synchronizer;
    };

    // The scope's synchronizers in run order: one for BOOKMARKS, HISTORY, TABS and PASSWORDS, three
    // for SETTINGS (settings, allowed pop-up websites, allowed HTTP websites). Each stores the end
    // of its run in one transaction of the database.
    std::vector<SynchronizerRun> createSynchronizers(data::synchronization::SyncScope scope,
                                                     const Collaborators& collaborators) const;

private:
    std::vector<SynchronizerRun> synchronizersOf(data::synchronization::SyncScope scope,
                                                 const Collaborators& collaborators) const;
    std::vector<SynchronizerRun> bookmarks(const Collaborators& collaborators) const;
    std::vector<SynchronizerRun> history(const Collaborators& collaborators) const;
    std::vector<SynchronizerRun> settings(const Collaborators& collaborators) const;
    std::vector<SynchronizerRun> tabs(const Collaborators& collaborators) const;
    std::vector<SynchronizerRun> passwords(const Collaborators& collaborators) const;
};

}  // namespace com::kurno::sync::synchronization
