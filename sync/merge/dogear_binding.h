#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sync/data/model/enum.h"

// The C side of the bookmark merge library: its enumerations and its two structures, laid out
// exactly as the library returns them (x86-64, little endian).
namespace dogear {

enum class Destination : uint32_t { DestinationLocal = 0, DestinationRemote = 1 };

enum class Kind : uint32_t { Bookmark = 0, Query = 1, Folder = 2, Livemark = 3, Separator = 4 };

enum class ResultMergeState : uint32_t {
    LocalOnly = 0,
    LocalOnlyWithNewLocalStructure = 1,
    RemoteOnly = 2,
    RemoteOnlyWithNewRemoteStructure = 3,
    Local = 4,
    LocalWithNewLocalStructure = 5,
    Remote = 6,
    RemoteWithNewRemoteStructure = 7,
    Unchanged = 8,
    UnchangedWithNewLocalStructure = 9,
};

struct MergedNode {
    const char* guid;
    uint32_t mergeState;
    const MergedNode* children;
    int64_t childrenCount;
    uint32_t kind;
    const char* title;
    const char* url;
    const char* oldLocalGuid;
    const char* oldRemoteGuid;
};

struct MergeResult {
    MergedNode root;
    const char* const* locallyDeletedGuids;
    int64_t locallyDeletedCount;
    const char* const* remotelyDeletedGuids;
    int64_t remotelyDeletedCount;
    bool hasUnmergedNodes;
};

static_assert(sizeof(MergedNode) == 72 && alignof(MergedNode) == 8);
static_assert(offsetof(MergedNode, mergeState) == 8 && offsetof(MergedNode, children) == 16 &&
              offsetof(MergedNode, childrenCount) == 24 && offsetof(MergedNode, kind) == 32 &&
              offsetof(MergedNode, title) == 40 && offsetof(MergedNode, url) == 48 &&
              offsetof(MergedNode, oldLocalGuid) == 56 && offsetof(MergedNode, oldRemoteGuid) == 64);
static_assert(sizeof(MergeResult) == 112 && alignof(MergeResult) == 8);
static_assert(offsetof(MergeResult, locallyDeletedGuids) == 72 &&
              offsetof(MergeResult, locallyDeletedCount) == 80 &&
              offsetof(MergeResult, remotelyDeletedGuids) == 88 &&
              offsetof(MergeResult, remotelyDeletedCount) == 96 &&
              offsetof(MergeResult, hasUnmergedNodes) == 104);

// The library's six functions. The engine calls the linked library through linkedFunctions();
// tests hand the merger functions of their own.
struct Functions {
    void (*init)();
    void (*addFolder)(uint32_t destination, const char* guid, const char* parentGuid, const char* title,
                      int64_t age, bool needsMerge);
    void (*addBookmark)(uint32_t destination, const char* guid, const char* parentGuid, const char* title,
                        const char* url, int64_t age, bool needsMerge);
    void (*addDeletion)(uint32_t destination, const char* guid);
    MergeResult (*merge)();
    void (*freeMergeResult)(MergeResult* result);
};

const Functions& linkedFunctions();

}  // namespace dogear

namespace com::kurno::sync::util {

template <>
struct EnumDescriptor<::dogear::Destination> {
    static constexpr std::string_view qualifiedName = "dogear.Destination";
    static constexpr std::array<std::string_view, 2> names{"DestinationLocal", "DestinationRemote"};
};

template <>
struct EnumDescriptor<::dogear::Kind> {
    static constexpr std::string_view qualifiedName = "dogear.Kind";
    static constexpr std::array<std::string_view, 5> names{"Bookmark", "Query", "Folder", "Livemark",
                                                           "Separator"};
};

template <>
struct EnumDescriptor<::dogear::ResultMergeState> {
    static constexpr std::string_view qualifiedName = "dogear.ResultMergeState";
    static constexpr std::array<std::string_view, 10> names{
        "LocalOnly", "LocalOnlyWithNewLocalStructure", "RemoteOnly", "RemoteOnlyWithNewRemoteStructure",
        "Local",     "LocalWithNewLocalStructure",     "Remote",     "RemoteWithNewRemoteStructure",
        "Unchanged", "UnchangedWithNewLocalStructure"};
};

}  // namespace com::kurno::sync::util
