// The library's six exported functions. Nothing else leaves the library (see exports.map), and
// no exception crosses the C boundary.
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "dogear/dogear.h"
#include "dogear/merge_input.h"
#include "dogear/result_memory.h"
#include "dogear/tree_merger.h"

namespace kurno::dogear {
namespace {

// The merge being built between init() and merge(). The interface takes no handle, so it is
// library state; callers never overlap two merges.
MergeInput& session() {
    static MergeInput input;
    return input;
}

std::optional<std::string> optionalText(const char* text) {
    return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

SideInput* sideFor(dogear_destination destination) {
    switch (destination) {
        case DogearDestinationLocal:
            return &session().local;
        case DogearDestinationRemote:
            return &session().remote;
        default:
            return nullptr;
    }
}

void addItem(dogear_destination destination, const char* guid, const char* parentGuid, bool isFolder,
             const char* title, const char* url, int64_t age, bool needsMerge) {
    SideInput* side = sideFor(destination);
    if (side == nullptr) {
        ++session().local.rejectedItems;
        return;
    }
    if (guid == nullptr) {
        ++side->rejectedItems;
        return;
    }
    side->items.push_back(InputItem{guid, optionalText(parentGuid), isFolder, optionalText(title),
                                    isFolder ? std::nullopt : optionalText(url), age, needsMerge});
}

// What a failed merge answers: the bare structure, flagged as not having merged anything.
dogear_merge_result emptyResult() {
    MergedTree tree;
    tree.items.resize(2);
    tree.items[MergedTree::kRoot] =
        MergedItem{std::string(kRootGuid), true, DogearStateUnchanged, {}, {}, {}, {1}};
    tree.items[MergedTree::kMenu] =
        MergedItem{std::string(kMenuGuid), true, DogearStateUnchanged, {}, {}, {}, {}};
    tree.hasUnmergedNodes = true;
    return buildResult(tree);
}

}  // namespace
}  // namespace kurno::dogear

using namespace kurno::dogear;

extern "C" {

DOGEAR_EXPORT void init(void) {
    session() = MergeInput{};
}

DOGEAR_EXPORT void add_folder(dogear_destination destination, const char* guid, const char* parent_guid,
                              const char* title, int64_t age, bool needs_merge) {
    try {
        addItem(destination, guid, parent_guid, true, title, nullptr, age, needs_merge);
    } catch (...) {
        ++session().local.rejectedItems;
    }
}

DOGEAR_EXPORT void add_bookmark(dogear_destination destination, const char* guid, const char* parent_guid,
                                const char* title, const char* url, int64_t age, bool needs_merge) {
    try {
        addItem(destination, guid, parent_guid, false, title, url, age, needs_merge);
    } catch (...) {
        ++session().local.rejectedItems;
    }
}

DOGEAR_EXPORT void add_deletion(dogear_destination destination, const char* guid) {
    try {
        SideInput* side = sideFor(destination);
        if (side != nullptr && guid != nullptr) {
            side->deletions.emplace_back(guid);
        }
    } catch (...) {
        ++session().local.rejectedItems;
    }
}

DOGEAR_EXPORT dogear_merge_result merge(void) {
    MergeInput input = std::exchange(session(), MergeInput{});
    try {
        return buildResult(mergeTrees(std::move(input)));
    } catch (...) {
        try {
            return emptyResult();
        } catch (...) {
            return dogear_merge_result{};
        }
    }
}

DOGEAR_EXPORT void free_merge_result(dogear_merge_result* result) {
    if (result != nullptr) {
        releaseResult(*result);
    }
}

}  // extern "C"
