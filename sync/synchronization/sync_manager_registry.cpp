/*
 * Keeps one SyncManager slot per thread. init fills it from a factory and refuses to replace an
 * existing manager unless forced. getInstance throws until init has run, and clearInstance empties
 * the slot.
 */
#include "sync/synchronization/sync_manager_registry.h"

#include "sync/synchronization/sync_manager.h"
#include "sync/synchronization/sync_manager_factory.h"

namespace com::kurno::sync::synchronization {

const std::shared_ptr<SyncManagerRegistry>& SyncManagerRegistry::ofThisThread() {
    // thread_local gives each thread its own registry, created on that thread's first call.
    thread_local const std::shared_ptr<SyncManagerRegistry> registry =
        std::make_shared<SyncManagerRegistry>();
    return registry;
}

void SyncManagerRegistry::init(const SyncManagerFactory& factory, bool force) {
    if (instance_ && !force) throw SyncManager::IllegalStateException("SyncManager is already initialized.");
    instance_ = factory.createSyncManager();
}

std::shared_ptr<SyncManager> SyncManagerRegistry::getInstance() const {
    if (!instance_) throw SyncManager::IllegalStateException("You must initialize SyncManager first.");
    return instance_;
}

void SyncManagerRegistry::clearInstance() {
    instance_.reset();
}

}  // namespace com::kurno::sync::synchronization
