/*
 * Hands every merge the one process-wide mutex, created on first use.
 */
#include "sync/merge/merge_session_lock.h"

namespace com::kurno::sync::merge {

std::unique_lock<std::mutex> lockMergeSession() {
    static std::mutex session;
    return std::unique_lock(session);
}

}  // namespace com::kurno::sync::merge
