// The library's six exported functions. Nothing else leaves the library (see exports.map), and
// no exception crosses the C boundary.
#include <memory>
#include <utility>

#include "dogear/dogear.h"
#include "dogear/merge_session.h"
#include "dogear/result_memory.h"
#include "dogear/tree_merger.h"

namespace kurno::dogear {
namespace {

// The merge being built between init() and merge(). The interface takes no handle, so it is
// library state; callers never overlap two merges.
struct Library {
    std::unique_ptr<MergeSession> session;
    // Set when there was no memory even for a session: something added may be missing.
    bool lost = false;
};

// Constant-initialized: no guard on the way to it.
constinit Library theLibrary;

Library& library() {
    return theLibrary;
}

std::unique_ptr<MergeSession> newSession() noexcept {
    try {
        return std::make_unique<MergeSession>();
    } catch (...) {
        return nullptr;
    }
}

// The merge being built, started when a caller adds without init(); null when even that failed.
MergeSession* session() {
    Library& state = library();
    if (state.session == nullptr && !state.lost) {
        state.session = newSession();
        state.lost = state.session == nullptr;
    }
    return state.session.get();
}

// Adding failed inside: the merge can no longer be whole.
void markFailed() {
    if (MergeSession* current = session()) {
        current->failed = true;
    } else {
        library().lost = true;
    }
}

bool sideOf(dogear_destination destination, Side& side) {
    switch (destination) {
        case DogearDestinationLocal:
            side = Side::Local;
            return true;
        case DogearDestinationRemote:
            side = Side::Remote;
            return true;
        default:
            return false;
    }
}

void addItem(dogear_destination destination, const char* guid, const char* parentGuid, bool isFolder,
             const char* title, const char* url, int64_t age, bool needsMerge) {
    MergeSession* current = session();
    if (current == nullptr) {
        markFailed();
        return;
    }
    if (current->failed) {
        // The merge will be refused anyway; its state may be half updated.
        return;
    }
    Side side = Side::Local;
    if (!sideOf(destination, side)) {
        current->reject(Side::Local);
        return;
    }
    if (guid == nullptr) {
        current->reject(side);
        return;
    }
    current->addItem(side, guid, parentGuid, isFolder, title, url, age, needsMerge);
}

// A failed merge answers a result without a root guid: the caller refuses it (a merge that
// silently lost items would be stored and sent as the truth), and freeing it frees nothing.
dogear_merge_result refusedResult() {
    return dogear_merge_result{};
}

}  // namespace
}  // namespace kurno::dogear

using namespace kurno::dogear;

extern "C" {

DOGEAR_EXPORT void init(void) {
    Library& state = library();
    state.session.reset();
    state.session = newSession();
    state.lost = state.session == nullptr;
}

DOGEAR_EXPORT void add_folder(dogear_destination destination, const char* guid, const char* parent_guid,
                              const char* title, int64_t age, bool needs_merge) {
    try {
        addItem(destination, guid, parent_guid, true, title, nullptr, age, needs_merge);
    } catch (...) {
        markFailed();
    }
}

DOGEAR_EXPORT void add_bookmark(dogear_destination destination, const char* guid, const char* parent_guid,
                                const char* title, const char* url, int64_t age, bool needs_merge) {
    try {
        addItem(destination, guid, parent_guid, false, title, url, age, needs_merge);
    } catch (...) {
        markFailed();
    }
}

DOGEAR_EXPORT void add_deletion(dogear_destination destination, const char* guid) {
    try {
        Side side = Side::Local;
        MergeSession* current = session();
        if (current == nullptr) {
            markFailed();
        } else if (!current->failed && guid != nullptr && sideOf(destination, side)) {
            current->addDeletion(side, guid);
        }
    } catch (...) {
        markFailed();
    }
}

DOGEAR_EXPORT dogear_merge_result merge(void) {
    session();
    // The session ends here whatever happens; a later merge starts from nothing.
    Library& state = library();
    const std::unique_ptr<MergeSession> finished = std::move(state.session);
    const bool lost = std::exchange(state.lost, false);
    if (finished == nullptr || lost || finished->failed) {
        return refusedResult();
    }
    try {
        return TreeMerger(*finished).merge();
    } catch (...) {
        return refusedResult();
    }
}

DOGEAR_EXPORT void free_merge_result(dogear_merge_result* result) {
    if (result != nullptr) {
        releaseResult(*result);
    }
}

}  // extern "C"
