#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/client/client_data_provider.h"
#include "sync/client/client_settings.h"
#include "sync/client/profile_info_provider.h"
#include "sync/client/sync_actions_performer.h"
#include "sync/data/model/exception.h"
#include "sync/data/model/ordered_map.h"
#include "sync/data/provider/remote_tabs_provider.h"
#include "sync/data/synchronization/sync_result.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/encryption/encryption_manager.h"
#include "sync/encryption/sync_item_encrypter.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/profile_api_client.h"
#include "sync/store/provider/remote_tabs_provider_impl.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/store/sync_database.h"
#include "sync/synchronization/entity_synchronizers_factory.h"
#include "sync/synchronization/setup/entity_data_manager.h"
#include "sync/synchronization/sync_actions_receiver.h"
#include "sync/synchronization/sync_actions_receiver_impl.h"

namespace com::kurno::sync::synchronization {

class SyncManagerFactory;

// The engine's one entry point for a host interface: sync requests over scopes, reset and
// clearing of the local sync state, the encryption operations, local-change notices and the
// other devices' tabs. One instance is registered per thread; everything runs on the calling
// thread, one call at a time.
class SyncManager final : public encryption::EncryptionManager,
                          public SyncActionsReceiver,
                          public data::provider::RemoteTabsProvider {
public:
    using SyncScope = data::synchronization::SyncScope;
    using DataManagers = util::OrderedMap<SyncScope, std::shared_ptr<setup::EntityDataManager>>;

    // The state errors of the registry and of sync.
    class IllegalStateException : public util::KurnoException {
    public:
        explicit IllegalStateException(const std::string& message);
    };

    // A sync that meets a refused offset resets the refused scopes and syncs again; a server that
    // keeps refusing gets this many passes in all, and the last pass's results are answered.
    static constexpr int kMaxSyncPasses = 3;
    // A reset reads the host's data again while the host reports changes of the scope during
    // each read; after this many reads it leaves the scope as it was (the next pass, refused
    // again, resets it again).
    static constexpr int kMaxResetReads = 5;

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.SyncManager", encryption::EncryptionManager,
                      SyncActionsReceiver, data::provider::RemoteTabsProvider)

    // The references the factory gives, in its order; none changes afterwards.
    struct References {
        std::shared_ptr<store::SyncDatabase> database;
        std::shared_ptr<client::ClientDataProvider> dataProvider;
        std::shared_ptr<client::SyncActionsPerformer> actionsPerformer;
        std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider;
        std::shared_ptr<data::api::EndpointUrlProvider> endpointUrlProvider;
        std::shared_ptr<client::ClientSettings> clientSettings;
        std::shared_ptr<data::api::ProfileApiClient> profileApiClient;
        std::shared_ptr<EntitySynchronizersFactory> synchronizersFactory;
        std::shared_ptr<data::repository::internal::SdkSettingsRepository> sdkSettingsRepository;
        std::shared_ptr<encryption::SyncItemEncrypter> itemEncrypter;
        std::shared_ptr<encryption::EncryptionManager> encryptionManager;
        std::shared_ptr<SyncActionsReceiverImpl> syncActionsReceiver;
        std::shared_ptr<data::provider::RemoteTabsProviderImpl> remoteTabsProvider;
        DataManagers dataManagers;
    };

    explicit SyncManager(References references);

    // The calling thread's registry.
    static void init(SyncManagerFactory& factory, bool force);
    static std::shared_ptr<SyncManager> getInstance();
    static void clearInstance();

    // One result for each run of a scope's synchronizers. A failure of a run, or of the reset of
    // a scope whose offset the server refused, is that scope's failed result, not an exception.
    data::synchronization::SyncResult sync(const std::vector<SyncScope>& scopes);
    void resetScopeData(SyncScope scope);
    void clearAllData();

    // Whether the one-time import of the host's data is still to be done: the factory's attempt
    // failed, and the next sync tries again.
    bool initialSetupPending() const { return initialSetupPending_; }
    void setInitialSetupPending(bool pending) { initialSetupPending_ = pending; }

    // EncryptionManager: the failures of the internal manager become results.
    encryption::DisableEncryptionResult disableEncryption() override;
    encryption::EnableEncryptionResult enableEncryption(const std::vector<std::string>& words) override;
    std::vector<std::string> generateWordsForKeyPhrase() override;
    encryption::EncryptionStatusResult getEncryptionStatus() override;
    bool isEncryptionSupported() override;
    encryption::ResetEncryptionResult resetEncryption() override;
    encryption::KeyPhraseVerificationResult verifyKeyPhrase(const std::vector<std::string>& words) override;

    // Enable and disable: a refusal for a stale offset is tried once more after a passwords sync;
    // AlreadyException answers alreadyResult.
    template <class Result, class AlreadyException, class Request>
    Result requestWithOneRetry(Request request, Result alreadyResult);

    // SyncActionsReceiver: handed unchanged to the change receiver.
    void onAllowedHttpWebsiteAction(
        const data::synchronization::AllowedHttpWebsiteSyncAction& action) override;
    void onAllowedPopupWebsiteAction(
        const data::synchronization::AllowedPopupWebsiteSyncAction& action) override;
    void onBookmarksDeleted(const std::vector<std::string>& ids) override;
    void onHistoryAction(const data::synchronization::HistorySyncAction& action) override;
    void onPasswordDeleted(const std::string& id) override;
    void onSettingChanged(data::settings::SettingKey key) override;
    void onTabAction(const data::synchronization::TabSyncAction& action) override;

    // RemoteTabsProvider.
    std::vector<data::entity::RemoteDevice> getRemoteDevices() override;

    const References& references() const { return references_; }

private:
    std::vector<data::synchronization::SyncScopeResult> runPass(const std::vector<SyncScope>& scopes);
    std::vector<data::synchronization::SyncScopeResult> syncScope(SyncScope scope);
    data::synchronization::SyncScopeResult runSynchronizer(
        SyncScope scope, const EntitySynchronizersFactory::SynchronizerRun& run);
    void ensureInitialSetupCompleted();
    // Resets each scope, in order; false, logged, once a reset fails.
    bool resetRefusedScopes(const std::vector<SyncScope>& refused);
    // Clears the stored key pair; a failure is logged, never raised.
    void forgetKeyPair(const std::string& synchronizer);
    void logSyncException(const std::string& synchronizer, const std::exception& failure) const;
    void logEncryptionRequestException(const std::exception& failure) const;

    References references_;
    bool initialSetupPending_ = false;
};

}  // namespace com::kurno::sync::synchronization
