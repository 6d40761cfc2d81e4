#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/data/entity/remote_device.h"
#include "sync/data/model/object.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/data/synchronization/sync_scope_result.h"
#include "sync/encryption/disable_encryption_result.h"
#include "sync/encryption/enable_encryption_result.h"
#include "sync/encryption/encryption_status_result.h"
#include "sync/encryption/key_phrase_verification_result.h"
#include "sync/encryption/reset_encryption_result.h"
#include "sync/impl/holder_callbacks.h"
#include "sync/impl/holder_liveness.h"
#include "sync/impl/host_handles.h"
#include "sync/impl/remote_devices_manager.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/platform_http_client.h"
#include "sync/store/db/database.h"
#include "sync/synchronization/sync_manager.h"

namespace com::kurno::sync::impl {

// How the holder reaches the host's lists: the table's handles, and the text behind an element
// the host added (failing for an element that is not a text).
struct HolderHost {
    std::shared_ptr<HostHandles> handles;
    std::function<std::string(const ObjectRef&)> textOf;
};

// Where the engine's requests go. Unset members stand for the library's built-in server address
// and transport; a host embedding the library in C++ (or a test) may name its own.
struct ServerAccess {
    std::shared_ptr<data::api::EndpointUrlProvider> endpoint;
    std::shared_ptr<platform::PlatformHttpClient> httpClient;
};

// The one object a desktop host drives: it keeps the host's C functions, wires the engine over
// them on its first operation, and answers every failure with the operation's failure value after
// logging it. One thread creates, drives and releases it.
class SyncManagerHolder final : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.impl.SyncManagerHolder", util::Object)

    static constexpr const char* kDatabaseName = "profile_sync.db";

    // Stores the pointers and calls nothing.
    SyncManagerHolder(HolderHost host, const HolderCallbacks& callbacks, ServerAccess server = {});
    // The logger and clock it installed stop calling the host, whichever thread this runs on.
    ~SyncManagerHolder() override;
    SyncManagerHolder(const SyncManagerHolder&) = delete;
    SyncManagerHolder& operator=(const SyncManagerHolder&) = delete;

    void clearAllData();
    encryption::DisableEncryptionResult disableEncryption();
    encryption::EnableEncryptionResult enableEncryption(const std::vector<std::string>& words);
    std::vector<std::string> generateWordsForKeyPhrase();
    encryption::EncryptionStatusResult getEncryptionStatus();
    // Neither wires nor fails: the list last pushed to the host, empty when not wired.
    std::vector<data::entity::RemoteDevice> getRemoteDevices() const;
    bool isEncryptionSupported();
    void onBookmarksDeleted(void* hostSet);
    void onHistoryAction(const data::synchronization::HistorySyncAction& action);
    void onHistorySetRemoved(void* hostSet);
    void onPasswordDeleted(const std::string& id);
    void onTabAction(const data::synchronization::TabSyncAction& action);
    void onTabsSetRemoved(void* hostSet);
    void releaseSyncManager();
    encryption::ResetEncryptionResult resetEncryption();
    void resetPasswordsData();
    bool syncBookmarks();
    bool syncHistory();
    // Absent when the operation failed.
    std::optional<data::synchronization::SyncScopeResult> syncPasswords();
    bool syncTabs();
    encryption::KeyPhraseVerificationResult verifyKeyPhrase(const std::vector<std::string>& words);

private:
    using IdReader = void (*)(void* userData, void* hostSet, void* list);

    std::shared_ptr<synchronization::SyncManager> getOrCreateSyncManager();
    void wire();
    void registerRemoteDevices(const std::shared_ptr<synchronization::SyncManager>& manager);
    std::string databaseDirectory();
    bool syncScope(data::synchronization::SyncScope scope);
    std::vector<std::string> readIds(void* function, void* userData, const char* name, void* hostSet);
    void recordHistoryAction(const data::synchronization::HistorySyncAction& action);
    void recordTabAction(const data::synchronization::TabSyncAction& action);

    HolderHost host_;
    HolderCallbacks callbacks_;
    ServerAccess server_;
    HolderLiveness liveness_;
    std::shared_ptr<synchronization::SyncManager> syncManager_;
    std::shared_ptr<RemoteDevicesManager> remoteDevicesManager_;
    data::db::Database database_;
    bool wiring_ = false;
};

}  // namespace com::kurno::sync::impl
