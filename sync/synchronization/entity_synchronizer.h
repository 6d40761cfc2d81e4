#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "sync/client/log.h"
#include "sync/data/model/exception.h"
#include "sync/data/model/object.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/encryption/sync_item_encrypter.h"
#include "sync/merge/merge_result.h"
#include "sync/platform/profile_api_client.h"
#include "sync/platform/sync_protocol_client.h"
#include "sync/store/sql/transacter.h"

namespace com::kurno::sync::synchronization {

// What EntitySynchronizer does that does not depend on the kind of action: the run's exchange
// with the server (pull page by page, push in windows) through the protocol client, the run's
// failures, and the operations that every subclass implements without T. See EntitySynchronizer
// below for the run itself.
class EntitySynchronizerBase : public util::Object {
public:
    using SyncItem = data::synchronization::SyncItem;

    // Uploads go in windows of at most this many items, one request each, one after another.
    static constexpr size_t kPushWindowSize = 10000;
    // A pull that asks for more pages than this in one run has met a server that never ends
    // its pages; far above what a profile's changes since the last run fill.
    static constexpr size_t kDefaultPullPageLimit = 10000;
    // A pull that gets more pages than this in a row with no item of its entity, each saying
    // there is more, has met a server that leads it on. Ten bounds such a server to eleven small
    // requests per run of a synchronizer, and leaves room for an honest server that now and then
    // answers a page whose items it left out.
    static constexpr size_t kMaxEmptyPagesInARow = 10;
    // A run holds every pulled item until its merge; past this many bytes of uuids and payloads
    // it gives up as failed, keeping its offset, rather than grow until memory runs out. Far above
    // what a profile's changes since the last run fill, and above a whole large profile.
    static constexpr size_t kDefaultPulledBytesLimit = size_t{256} << 20;

    class RunException : public util::KurnoException {
    public:
        RunException(const std::string& message, const std::string& simpleName);
    };
    // A push reply's error code is 409: the run ends with false.
    class PushConflictException : public RunException {
    public:
        PushConflictException();
    };
    // A pull reply's error code is 409: leaves the run.
    class InvalidOffsetException : public RunException {
    public:
        InvalidOffsetException();
    };
    // A pull or push reply's error code is 403: leaves the run.
    class InvalidEncryptionKeyException : public RunException {
    public:
        InvalidEncryptionKeyException();
    };
    // A pull or push reply's error code is 404: leaves the run.
    class EncryptionKeyDeletedException : public RunException {
    public:
        EncryptionKeyDeletedException();
    };
    // Any other failure of a push: the run ends with false.
    class IOException : public RunException {
    public:
        explicit IOException(const std::string& message);
    };

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.EntitySynchronizer", util::Object)

    EntitySynchronizerBase(std::shared_ptr<data::api::ProfileApiClient> profileApiClient, std::string entity,
                           std::shared_ptr<encryption::SyncItemEncrypter> itemEncrypter);

    const std::shared_ptr<data::api::ProfileApiClient>& profileApiClient() const { return profileApiClient_; }
    const std::string& entity() const { return entity_; }
    const std::shared_ptr<encryption::SyncItemEncrypter>& itemEncrypter() const { return itemEncrypter_; }

    // The most pages one run pulls before it gives up as failed.
    size_t pullPageLimit() const { return pullPageLimit_; }
    void setPullPageLimit(size_t pages) { pullPageLimit_ = pages; }
    // The most bytes of pulled items one run holds before it gives up as failed.
    size_t pulledBytesLimit() const { return pulledBytesLimit_; }
    void setPulledBytesLimit(size_t bytes) { pulledBytesLimit_ = bytes; }

    // The database that the synchronizer's local state lives in. What a completed run stores (the
    // clean-up of what it pushed, the synchronized state, the new offset) goes into it in one
    // transaction, so that a crash leaves either the state before the run or the state after it,
    // never a part of each. Without one the steps are written one by one, which only suits a
    // synchronizer whose local state is not in the sync database.
    void setStateStore(std::shared_ptr<const store::sql::Transacter> store) {
        stateStore_ = std::move(store);
    }

protected:
    // The stored server offset of the entity, and its store.
    virtual std::optional<std::string> currentOffset() = 0;
    virtual void setCurrentOffset(const std::optional<std::string>& offset) = 0;
    // Drops the local pending changes that were just pushed.
    virtual void cleanUpPushedItems(const std::vector<SyncItem>& clientItems) = 0;
    // The client's pending changes as sync items. A synchronizer that holds its outbox in a form of
    // its own (see EntitySynchronizer::pushItemsToSaveRemotely) reads it here and answers none.
    virtual std::vector<SyncItem> getClientItemsToPush() = 0;
    // The end-to-end key pair, when the entity is enciphered.
    virtual std::optional<std::string> getEntityPrivateKey() { return std::nullopt; }
    virtual std::optional<std::string> getEntityPublicKey() { return std::nullopt; }
    virtual void onSyncStarted() {}
    // After every run, however it ended: frees what the run held for itself.
    virtual void onSyncEnded() noexcept {}
    // The server answered the push window just sent with an error: it took nothing of it.
    virtual void onPushRefused() {}

    // Runs steps in one transaction of the state store, joining the one the thread is in.
    void inOneTransaction(const std::function<void()>& steps) const;

    struct PulledState {
        std::vector<SyncItem> items;
        std::optional<std::string> offset;
    };

    // Every page until the server has no more, deciphered, without the items that may not act in
    // this run (of another entity, or whose payload names another id than their own); nothing
    // when the pull failed (logged).
    std::optional<PulledState> pullAll();
    // Pushes every item in windows; answers the new offset (the pulled one when there is nothing
    // to push), or nothing when the push failed or conflicted (logged).
    std::optional<std::optional<std::string>> pushAll(const std::vector<SyncItem>& items,
                                                      std::optional<std::string> pulledOffset);
    // The items of one push window: those from `first` on, at most kPushWindowSize of them; valid
    // until the next window is asked for.
    using PushWindowSource = std::function<std::span<const SyncItem>(size_t first, size_t count)>;
    // The same for itemCount items that windowOf makes a window at a time, so that they need not
    // all be held as items at once.
    std::optional<std::optional<std::string>> pushAll(size_t itemCount, const PushWindowSource& windowOf,
                                                      std::optional<std::string> pulledOffset);

private:
    // Whether a pull that has more pages may ask for the one at nextOffset; logs why not.
    bool pullMayContinue(const std::string& nextOffset, const std::string& sentOffset,
                         const std::unordered_set<std::string>& sentOffsets, size_t emptyPagesInARow) const;
    // The checks a pulled item passes before anything acts on it; each item left out is logged.
    // Answers the bytes of uuids and payloads appended.
    size_t appendItemsOfThisEntity(const std::vector<SyncItem>& pageItems,
                                   std::vector<SyncItem>& items) const;
    std::vector<SyncItem> withoutPayloadsNamingAnotherId(std::vector<SyncItem> items) const;
    std::optional<std::string> pushWindow(std::span<const SyncItem> window,
                                          const std::optional<std::string>& offset);
    // Whether the window would carry an enciphered entity's content in clear.
    bool wouldLeaveInClear(std::span<const SyncItem> window, bool enciphering) const;
    // Fails the push unless the server says, now, that the entity's encryption is off.
    void requireEncryptionOffOnServer() const;
    std::vector<SyncItem> decrypted(std::vector<SyncItem> items);

    std::shared_ptr<data::api::ProfileApiClient> profileApiClient_;
    std::string entity_;
    std::shared_ptr<encryption::SyncItemEncrypter> itemEncrypter_;
    platform::SyncProtocolClient protocol_;
    size_t pullPageLimit_ = kDefaultPullPageLimit;
    size_t pulledBytesLimit_ = kDefaultPulledBytesLimit;
    std::shared_ptr<const store::sql::Transacter> stateStore_;
};

// The base of every per-entity synchronizer: one complete exchange with the sync server for one
// entity name. T is the entity's kind of SyncAction. A subclass keeps the default text form
// (its qualified class name, "@", an identity hash), which the run's log lines show.
template <class T>
class EntitySynchronizer : public EntitySynchronizerBase {
public:
    using EntitySynchronizerBase::EntitySynchronizerBase;

    // True when the run completed and stored its new offset; false when the pull failed, the
    // client refused the actions, or the push failed or conflicted. InvalidOffsetException,
    // InvalidEncryptionKeyException and EncryptionKeyDeletedException leave it. Nothing is
    // stored locally unless the whole run completes.
    bool performSync();

protected:
    virtual merge::MergeResult<T> mergeItems(const std::vector<SyncItem>& serverItems,
                                             const std::vector<SyncItem>& clientItems) = 0;
    // The merge, handed the client's items to keep: a synchronizer that pushes them as they are
    // moves them into its result rather than copy a large outbox. The clean-up and the state
    // update then see what it left in clientItems.
    virtual merge::MergeResult<T> mergeTakingClientItems(const std::vector<SyncItem>& serverItems,
                                                         std::vector<SyncItem>& clientItems) {
        return mergeItems(serverItems, clientItems);
    }
    // Hands the actions to the client; false means they were not applied.
    virtual bool performSyncActions(const std::vector<T>& actions) = 0;
    // Pushes what the merge left to push (pushAll); answers the new offset, or nothing when the
    // push failed or conflicted.
    virtual std::optional<std::optional<std::string>> pushItemsToSaveRemotely(
        const merge::MergeResult<T>& mergeResult, std::optional<std::string> pulledOffset) {
        return pushAll(mergeResult.itemsToSaveRemotely(), std::move(pulledOffset));
    }
    // The clean-up after a completed push, in the transaction that also holds the state update
    // and the new offset: cleanUpPushedItems(clientItems) unless a synchronizer cleans up after
    // what it pushed (mergeResult.itemsToSaveRemotely()) instead.
    virtual void cleanUpAfterPush(const merge::MergeResult<T>& /*mergeResult*/,
                                  const std::vector<SyncItem>& clientItems) {
        cleanUpPushedItems(clientItems);
    }
    // Stores the state after a completed push, in the transaction that also holds the clean-up
    // and the new offset.
    virtual void updateSynchronizedState(const merge::MergeResult<T>& mergeResult,
                                         const std::vector<SyncItem>& serverItems,
                                         const std::vector<SyncItem>& clientItems) = 0;
};

template <class T>
bool EntitySynchronizer<T>::performSync() {
    // Every request of the run goes over one connection: one TLS handshake, not one per page.
    const auto connection = profileApiClient()->httpClient()->keepConnection();
    struct EndOfRun {
        EntitySynchronizer& synchronizer;
        ~EndOfRun() { synchronizer.onSyncEnded(); }
    } const endOfRun{*this};
    client::logInfo("Starting synchronization for entity = " + entity() + "...");
    onSyncStarted();
    client::logInfo("Pulling data from the server...");
    const std::optional<PulledState> pulled = pullAll();
    if (!pulled) return false;

    client::logInfo("Getting data from a client...");
    std::vector<SyncItem> clientItems = getClientItemsToPush();
    client::logInfo("Merging...");
    const merge::MergeResult<T> mergeResult = mergeTakingClientItems(pulled->items, clientItems);

    client::logInfo("Applying changes on a client...");
    if (!performSyncActions(mergeResult.itemsToSaveLocally())) {
        client::logError("Changes are not applied for " + toString() +
                         ". Client returned [false] for performSyncActions() call.");
        return false;
    }

    client::logInfo("Pushing data to the server...");
    const auto newOffset = pushItemsToSaveRemotely(mergeResult, pulled->offset);
    if (!newOffset) return false;

    client::logInfo("Cleaning up....");
    // The offset belongs to the state it was pulled and pushed with: stored apart, a crash could
    // leave a new offset beside an old snapshot (whose missing items the next run never pulls
    // again) or an old offset beside a new snapshot.
    inOneTransaction([&] {
        cleanUpAfterPush(mergeResult, clientItems);
        updateSynchronizedState(mergeResult, pulled->items, clientItems);
        setCurrentOffset(*newOffset);
    });
    client::logInfo("Synchronization completed!");
    return true;
}

}  // namespace com::kurno::sync::synchronization
