/*
 * Keeps one trigger listener per thread in a function-local thread_local shared_ptr; every thread
 * starts with none, and a set replaces only the calling thread's listener.
 */
#include "sync/synchronization/triggers/sync_trigger.h"

#include "sync/synchronization/triggers/sync_trigger_listener.h"

namespace com::kurno::sync::triggers {
namespace {

std::shared_ptr<SyncTriggerListener>& threadListener() {
    thread_local std::shared_ptr<SyncTriggerListener> listener;
    return listener;
}

}  // namespace

const std::shared_ptr<SyncTriggerListener>& syncTriggerListener() {
    return threadListener();
}

void setSyncTriggerListener(std::shared_ptr<SyncTriggerListener> listener) {
    threadListener() = std::move(listener);
}

}  // namespace com::kurno::sync::triggers
