#include "sync/impl/wired_thread.h"

#include "sync/client/log.h"
#include "sync/platform/time.h"
#include "sync/store/repository/tabs/remote_tabs_repository.h"
#include "sync/synchronization/sync_manager.h"

namespace com::kurno::sync::impl {
namespace {

using data::repository::tabs::RemoteTabsRepository;

struct ThreadTearDown {
    ThreadTearDown() = default;
    ThreadTearDown(const ThreadTearDown&) = delete;
    ThreadTearDown& operator=(const ThreadTearDown&) = delete;
    // The logger goes first, so that whatever the rest logs while it goes reaches standard output.
    ~ThreadTearDown() {
        client::setLogger(nullptr);
        RemoteTabsRepository::RemoteTabsTracker::instance().listener.reset();
        synchronization::SyncManager::clearInstance();
        platform::Time::instance()->setTimeSource({});
    }
};

// Trivial, so that reading it registers nothing.
thread_local bool armed = false;

// A thread's objects go in the reverse order of their making: the registrations are made here,
// before the tear-down, so that they are still there when it runs.
void makeRegistrations() {
    client::logger();
    RemoteTabsRepository::RemoteTabsTracker::instance();
    platform::Time::instance();
    try {
        synchronization::SyncManager::getInstance();
    } catch (const synchronization::SyncManager::IllegalStateException&) {
        // None registered yet: the registry itself now exists, which is all this is for.
    }
}

}  // namespace

void tearDownWhenThreadEnds() {
    if (armed) return;
    makeRegistrations();
    // Made on this first pass of the thread, after the registrations, so it goes before them.
    thread_local const ThreadTearDown tearDown;
    armed = true;
}

}  // namespace com::kurno::sync::impl
