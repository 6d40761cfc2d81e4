/*
 * Builds a device's sync manager once, through the library's factory, from the given parts; every
 * engine operation forwards to that manager.
 */
#include "examples/demo/demo_engine.h"

#include "sync/synchronization/sync_manager_factory.h"

namespace kurno::demo {

DemoEngine::DemoEngine(const Parts& parts) {
    const com::kurno::sync::synchronization::SyncManagerFactory factory(
        parts.database, parts.endpoint, parts.data, parts.performer, parts.profile, parts.settings,
        parts.encrypter, parts.logger, parts.http);
    manager_ = factory.createSyncManager();
}

}  // namespace kurno::demo
