/*
 * Gives the merge library's C constants engine-side scoped enums, aliases its result structures,
 * and bundles its six entry points into Functions, so that the merger can be handed either the
 * linked library or functions of a test's own. EnumDescriptor specializations supply the qualified
 * name and the enumerator names that the engine's enum utilities read.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dogear/dogear.h"
#include "sync/data/model/enum.h"

// The engine's names for the merge library's C interface. The structures are the library's own;
// the enumerations carry the names the engine logs and reads back.
namespace dogear {

// Each enumerator takes its value from the library constant, so casts between the two types are
// exact.
enum class Destination : dogear_destination {
    DestinationLocal = DogearDestinationLocal,
    DestinationRemote = DogearDestinationRemote,
};

enum class Kind : dogear_kind {
    Bookmark = DogearKindBookmark,
    Query = DogearKindQuery,
    Folder = DogearKindFolder,
    Livemark = DogearKindLivemark,
    Separator = DogearKindSeparator,
};

// There are ten states, declared in the same order as the names array at the end of the header.
enum class ResultMergeState : dogear_merge_state {
    LocalOnly = DogearStateLocalOnly,
    LocalOnlyWithNewLocalStructure = DogearStateLocalOnlyWithNewLocalStructure,
    RemoteOnly = DogearStateRemoteOnly,
    RemoteOnlyWithNewRemoteStructure = DogearStateRemoteOnlyWithNewRemoteStructure,
    Local = DogearStateLocal,
    LocalWithNewLocalStructure = DogearStateLocalWithNewLocalStructure,
    Remote = DogearStateRemote,
    RemoteWithNewRemoteStructure = DogearStateRemoteWithNewRemoteStructure,
    Unchanged = DogearStateUnchanged,
    UnchangedWithNewLocalStructure = DogearStateUnchangedWithNewLocalStructure,
};

using MergedNode = ::dogear_merged_node;
using MergeResult = ::dogear_merge_result;

// The library's six functions. The engine calls the linked library through linkedFunctions();
// tests hand the merger functions of their own.
struct Functions {
    // The merger tests always see init as the first entry in the log, before any add call.
    void (*init)();
    // age is the clock minus the item's update time and may be negative; needsMerge marks items
    // changed since the last sync.
    void (*addFolder)(dogear_destination destination, const char* guid, const char* parentGuid,
                      const char* title, int64_t age, bool needsMerge);
    void (*addBookmark)(dogear_destination destination, const char* guid, const char* parentGuid,
                        const char* title, const char* url, int64_t age, bool needsMerge);
    void (*addDeletion)(dogear_destination destination, const char* guid);
    // The result is returned by value; in the merger tests, freeMergeResult is the last call after
    // every merge.
    MergeResult (*merge)();
    void (*freeMergeResult)(MergeResult* result);
};

// Looks up each entry point through the merge library's own handle, falls back to the linked
// symbol, and builds the table once on first use.
const Functions& linkedFunctions();

}  // namespace dogear

namespace com::kurno::sync::util {

template <>
struct EnumDescriptor<::dogear::Destination> {
    static constexpr std::string_view qualifiedName = "dogear.Destination";
    // The names follow the enumerators' declaration order; adding an enumerator needs a matching
    // name and a larger array size.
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
