#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sync/capi/frame/entry_frame.h"
#include "sync/merge/dogear_binding.h"

namespace com::kurno::sync::capi {

// The bookmark merge, its result and its merged nodes as the table offers them.

// The merge library's own structure folders.
inline constexpr const char* kMergeMenuGuid = DOGEAR_MENU_GUID;
inline constexpr const char* kMergeRootGuid = DOGEAR_ROOT_GUID;

// The host's lists cross as they are: the bookmarks are read where the lists hold them.
ObjectRef mergeBookmarkLists(const ObjectRef& self, const ObjectRef& localBookmarks,
                             const ObjectRef& localDeletedGuids, const ObjectRef& remoteBookmarks,
                             const ObjectRef& remoteDeletedGuids, int64_t lastSyncTimeMs);

ObjectRef newBookmarksMergeResult(const ObjectRef& root, const ObjectRef& locallyDeletedGuids,
                                  const ObjectRef& remotelyDeletedGuids, bool hasUnmergedNodes);
ObjectRef locallyDeletedGuidsOf(const ObjectRef& self);
ObjectRef remotelyDeletedGuidsOf(const ObjectRef& self);

// kind: 2 is a folder, any other value a bookmark; mergeState: an ordinal of the merge states.
ObjectRef newMergedNode(const ObjectRef& children, std::string guid, int32_t kind, int32_t mergeState,
                        std::optional<std::string> oldLocalGuid, std::optional<std::string> oldRemoteGuid,
                        std::optional<std::string> title, std::optional<std::string> url);
ObjectRef childrenOf(const ObjectRef& self);

// What the bookmarks synchronizer does with a node of each merge state.
bool shouldApplyRemoteContent(const ObjectRef& self);
bool shouldApplyToLocalTree(const ObjectRef& self);
bool shouldUpload(const ObjectRef& self);

std::string mergeStateTextOf(const ObjectRef& self);
// The node's guid; absent for the merge library's structure folders.
std::optional<std::string> guidOrNull(const ObjectRef& node);

}  // namespace com::kurno::sync::capi
