#pragma once

#include <memory>

namespace com::kurno::sync::synchronization {

class SyncManager;
class SyncManagerFactory;

// One thread's registered engine. Each thread has its own registry; it is shared, so that whoever
// holds it (a host's handle of the engine registry) can still use it after its thread ended, and
// then acts on that thread's registry, never on another's. Not guarded: the host serialises calls.
class SyncManagerRegistry {
public:
    // The calling thread's registry, made at its first use on the thread.
    static const std::shared_ptr<SyncManagerRegistry>& ofThisThread();

    // Registers a new engine from the factory; an engine already registered fails the call unless
    // force is set, and then stays.
    void init(const SyncManagerFactory& factory, bool force);
    std::shared_ptr<SyncManager> getInstance() const;
    // Forgets the engine; those who still hold it keep it alive.
    void clearInstance();

private:
    std::shared_ptr<SyncManager> instance_;
};

}  // namespace com::kurno::sync::synchronization
