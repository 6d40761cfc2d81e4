#include "sync/synchronization/sync_manager.h"

#include <cstdio>
#include <new>

#include "sync/client/log.h"
#include "sync/encryption/internal_encryption_manager_impl.h"
#include "sync/store/db/sync_data_remover.h"
#include "sync/synchronization/entity_synchronizer.h"
#include "sync/synchronization/setup/initial_setup_performer.h"
#include "sync/synchronization/sync_manager_factory.h"
#include "sync/synchronization/sync_manager_registry.h"

namespace com::kurno::sync::synchronization {
namespace {

using data::synchronization::EncryptionError;
using data::synchronization::SyncResult;
using data::synchronization::SyncScopeResult;
using encryption::InternalEncryptionManagerImpl;

// Stack traces of caught failures go to standard error, not to the host's logger.
void printStackTrace(const std::exception& failure) {
    const std::string trace = util::exceptionStackTrace(failure);
    std::fwrite(trace.data(), 1, trace.size(), stderr);
}

std::string scopeNames(const std::vector<data::synchronization::SyncScope>& scopes) {
    std::string names;
    for (const auto scope : scopes) {
        if (!names.empty()) names += ", ";
        names += util::enumName(scope);
    }
    return names;
}

}  // namespace

SyncManager::IllegalStateException::IllegalStateException(const std::string& message)
    : KurnoException(message, "com.kurno.sync.synchronization.SyncManager.IllegalStateException") {}

SyncManager::SyncManager(References references) : references_(std::move(references)) {}

void SyncManager::init(SyncManagerFactory& factory, bool force) {
    SyncManagerRegistry::ofThisThread()->init(factory, force);
}

std::shared_ptr<SyncManager> SyncManager::getInstance() {
    return SyncManagerRegistry::ofThisThread()->getInstance();
}

void SyncManager::clearInstance() {
    SyncManagerRegistry::ofThisThread()->clearInstance();
}

SyncResult SyncManager::sync(const std::vector<SyncScope>& scopes) {
    for (int pass = 1;; ++pass) {
        ensureInitialSetupCompleted();
        std::vector<SyncScopeResult> results = runPass(scopes);
        std::vector<SyncScope> refused;
        for (const SyncScopeResult& result : results) {
            if (result.shouldPerformCompleteResync()) refused.push_back(result.scope());
        }
        if (refused.empty()) return SyncResult(std::move(results));
        if (pass == kMaxSyncPasses) {
            client::logError("Complete resync gave up after " + std::to_string(kMaxSyncPasses) +
                             " passes: the server still refuses the offset for [" + scopeNames(refused) +
                             "].");
            return SyncResult(std::move(results));
        }
        if (!resetRefusedScopes(refused)) return SyncResult(std::move(results));
    }
}

// A scope refused by two of its synchronizers is reset twice, as each asked for it. A reset that
// fails (another opening of the store holding it past the busy timeout, a host that cannot be
// read) leaves its scope as it was, still refused, and ends the sync with the pass's results,
// where that scope's result is a failure; the next sync resets it again.
bool SyncManager::resetRefusedScopes(const std::vector<SyncScope>& refused) {
    for (const SyncScope scope : refused) {
        try {
            resetScopeData(scope);
        } catch (const std::exception& failure) {
            logSyncException("Reset of scope " + std::string(util::enumName(scope)), failure);
            return false;
        }
    }
    return true;
}

// The import the factory could not finish is tried again here rather than refusing every sync
// of the session; once the flag is cleared on purpose (clearAllData) nothing imports until a new
// manager is built.
void SyncManager::ensureInitialSetupCompleted() {
    if (references_.sdkSettingsRepository->isInitialSetupCompleted()) return;
    if (initialSetupPending_) {
        initialSetupPending_ = !setup::InitialSetupPerformer().perform(*references_.sdkSettingsRepository,
                                                                       references_.dataManagers);
        if (!initialSetupPending_) return;
    }
    throw IllegalStateException("Initial setup is not completed yet!");
}

std::vector<SyncScopeResult> SyncManager::runPass(const std::vector<SyncScope>& scopes) {
    std::vector<SyncScopeResult> results;
    for (const SyncScope scope : scopes) {
        std::vector<SyncScopeResult> scopeResults = syncScope(scope);
        results.insert(results.end(), scopeResults.begin(), scopeResults.end());
    }
    return results;
}

std::vector<SyncScopeResult> SyncManager::syncScope(SyncScope scope) {
    client::logInfo("Start sync for scope " + std::string(util::enumName(scope)) +
                    "..., manager = " + toString());
    const EntitySynchronizersFactory::Collaborators collaborators{
        references_.database,       references_.dataProvider,     references_.actionsPerformer,
        references_.clientSettings, references_.profileApiClient, references_.itemEncrypter};
    const auto runs = references_.synchronizersFactory->createSynchronizers(scope, collaborators);
    std::vector<SyncScopeResult> results;
    results.reserve(runs.size());
    for (const auto& run : runs)
        results.push_back(runSynchronizer(scope, run));
    return results;
}

SyncScopeResult SyncManager::runSynchronizer(SyncScope scope,
                                             const EntitySynchronizersFactory::SynchronizerRun& run) {
    try {
        return SyncScopeResult(scope, run.performSync(), false, std::nullopt);
    } catch (const EntitySynchronizerBase::InvalidEncryptionKeyException& failure) {
        printStackTrace(failure);
        return SyncScopeResult(scope, false, false, EncryptionError::VALID_ENCRYPTION_KEY_NOT_FOUND);
    } catch (const EntitySynchronizerBase::EncryptionKeyDeletedException& failure) {
        printStackTrace(failure);
        forgetKeyPair(run.name);
        return SyncScopeResult(scope, false, false, EncryptionError::ENCRYPTION_KEY_DISABLED);
    } catch (const EntitySynchronizerBase::InvalidOffsetException& failure) {
        printStackTrace(failure);
        return SyncScopeResult(scope, false, true, std::nullopt);
    } catch (const std::exception& failure) {
        logSyncException(run.name, failure);
        return SyncScopeResult(scope, false, false, std::nullopt);
    }
}

// A key pair the store cannot forget now (another opening holding it past the busy timeout) is
// forgotten by the next run, which the server refuses again for the same reason.
void SyncManager::forgetKeyPair(const std::string& synchronizer) {
    try {
        references_.sdkSettingsRepository->setKeys(std::nullopt, std::nullopt);
    } catch (const std::exception& failure) {
        logSyncException(synchronizer, failure);
    }
}

void SyncManager::logSyncException(const std::string& synchronizer, const std::exception& failure) const {
    printStackTrace(failure);
    client::logError("Sync error! " + synchronizer + " failed with exception [" +
                     util::exceptionText(failure) + "], stacktrace=[" + util::exceptionStackTrace(failure) +
                     "].");
}

void SyncManager::resetScopeData(SyncScope scope) {
    const auto* manager = references_.dataManagers.find(scope);
    if (!manager || !*manager) {
        client::logError("Entity data manager is not found for scope: " + std::string(util::enumName(scope)));
        return;
    }
    // A reset forgets where this device stands in the server's log, not what its user did: the
    // changes waiting to be pushed stay queued, or the server's log, read again from its start,
    // would bring deleted items back. The host is read with no transaction held, and the writes
    // come in one transaction afterwards. A change the host reported while it was read may be newer
    // than what was read, which would then pass for the host's old data: the host is read again.
    // The report may come through any opening of the store (a browser's engine on another thread
    // has its own), so the outboxes' writes are compared as the database counts them; a write of
    // another kind does not count, and does not make the reset read again. The transaction holds
    // the store's write lock from its start, waiting for another opening's write to end, so the
    // count it reads is the last and no report can come between it and the writes.
    for (int read = 1; read <= kMaxResetReads; ++read) {
        const std::vector<store::TableWrites> writesBeforeRead = (*manager)->outboxWrites();
        const auto writes = (*manager)->readHostForReset();
        const bool written = references_.database->transactionWithResult([&] {
            if ((*manager)->outboxWrites() != writesBeforeRead) return false;
            writes();
            return true;
        });
        if (written) return;
    }
    client::logError("Reset of scope " + std::string(util::enumName(scope)) + " gave up: the host reported " +
                     "changes while each of " + std::to_string(kMaxResetReads) + " reads of its data.");
}

void SyncManager::clearAllData() {
    for (const auto& [scope, manager] : references_.dataManagers)
        manager->clearData();
    data::db::SyncDataRemover(references_.database).clear();
    initialSetupPending_ = false;
}

// Encryption operations.

void SyncManager::logEncryptionRequestException(const std::exception& failure) const {
    printStackTrace(failure);
    client::logError("Encryption request failed with exception [" + util::exceptionText(failure) +
                     "], stacktrace=[" + util::exceptionStackTrace(failure) + "].");
}

template <class Result, class AlreadyException, class Request>
Result SyncManager::requestWithOneRetry(Request request, Result alreadyResult) {
    for (const bool mayRetry : {true, false}) {
        try {
            return request();
        } catch (
            const InternalEncryptionManagerImpl::InvalidOffsetForEncryptionModificationException& failure) {
            if (!mayRetry) {
                logEncryptionRequestException(failure);
                return Result::ERROR;
            }
        } catch (const AlreadyException& failure) {
            logEncryptionRequestException(failure);
            return alreadyResult;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& failure) {
            logEncryptionRequestException(failure);
            return Result::ERROR;
        }
        sync({SyncScope::PASSWORDS});
    }
    return Result::ERROR;  // not reached: the second pass returns
}

encryption::DisableEncryptionResult SyncManager::disableEncryption() {
    using Result = encryption::DisableEncryptionResult;
    return requestWithOneRetry<Result, InternalEncryptionManagerImpl::EncryptionAlreadyDisabledException>(
        [&] { return references_.encryptionManager->disableEncryption(); }, Result::ALREADY_DISABLED);
}

encryption::EnableEncryptionResult SyncManager::enableEncryption(const std::vector<std::string>& words) {
    using Result = encryption::EnableEncryptionResult;
    return requestWithOneRetry<Result, InternalEncryptionManagerImpl::EncryptionAlreadyEnabledException>(
        [&] { return references_.encryptionManager->enableEncryption(words); }, Result::ALREADY_ENABLED);
}

encryption::KeyPhraseVerificationResult SyncManager::verifyKeyPhrase(const std::vector<std::string>& words) {
    using Result = encryption::KeyPhraseVerificationResult;
    try {
        return references_.encryptionManager->verifyKeyPhrase(words);
    } catch (const InternalEncryptionManagerImpl::EncryptionAlreadyDisabledException& failure) {
        logEncryptionRequestException(failure);
        return Result::ENCRYPTION_DISABLED;
    } catch (const InternalEncryptionManagerImpl::InvalidPublicKeyException& failure) {
        logEncryptionRequestException(failure);
        return Result::INVALID_KEY_PHRASE;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& failure) {
        logEncryptionRequestException(failure);
        return Result::ERROR;
    }
}

encryption::ResetEncryptionResult SyncManager::resetEncryption() {
    using Result = encryption::ResetEncryptionResult;
    try {
        return references_.encryptionManager->resetEncryption();
    } catch (const InternalEncryptionManagerImpl::EncryptionAlreadyDisabledException& failure) {
        logEncryptionRequestException(failure);
        return Result::ALREADY_DISABLED;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& failure) {
        logEncryptionRequestException(failure);
        return Result::ERROR;
    }
}

std::vector<std::string> SyncManager::generateWordsForKeyPhrase() {
    return references_.encryptionManager->generateWordsForKeyPhrase();
}

encryption::EncryptionStatusResult SyncManager::getEncryptionStatus() {
    return references_.encryptionManager->getEncryptionStatus();
}

bool SyncManager::isEncryptionSupported() {
    return references_.encryptionManager->isEncryptionSupported();
}

// Local-change notices.

void SyncManager::onAllowedHttpWebsiteAction(
    const data::synchronization::AllowedHttpWebsiteSyncAction& action) {
    references_.syncActionsReceiver->onAllowedHttpWebsiteAction(action);
}

void SyncManager::onAllowedPopupWebsiteAction(
    const data::synchronization::AllowedPopupWebsiteSyncAction& action) {
    references_.syncActionsReceiver->onAllowedPopupWebsiteAction(action);
}

void SyncManager::onBookmarksDeleted(const std::vector<std::string>& ids) {
    references_.syncActionsReceiver->onBookmarksDeleted(ids);
}

void SyncManager::onHistoryAction(const data::synchronization::HistorySyncAction& action) {
    references_.syncActionsReceiver->onHistoryAction(action);
}

void SyncManager::onPasswordDeleted(const std::string& id) {
    references_.syncActionsReceiver->onPasswordDeleted(id);
}

void SyncManager::onSettingChanged(data::settings::SettingKey key) {
    references_.syncActionsReceiver->onSettingChanged(key);
}

void SyncManager::onTabAction(const data::synchronization::TabSyncAction& action) {
    references_.syncActionsReceiver->onTabAction(action);
}

std::vector<data::entity::RemoteDevice> SyncManager::getRemoteDevices() {
    return references_.remoteTabsProvider->getRemoteDevices();
}

}  // namespace com::kurno::sync::synchronization
