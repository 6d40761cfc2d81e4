/*
 * libdogear: three-way merge of two bookmark trees (a local and a remote one) against the
 * changes each side made since the last sync.
 *
 * A merge is built between init() and merge(): the caller adds every item of both trees and
 * every deletion of both sides, then merge() answers the merged tree and the deletions each side
 * must apply. The library copies every text it is given. Everything merge() returns stays valid
 * until free_merge_result(), which releases what the result points to but not the result itself.
 * The merge being built is library state: two merges must never overlap.
 *
 * The layouts below are a fixed binary interface (x86-64, little endian): 72-byte nodes and a
 * 112-byte result.
 */
#ifndef KURNO_DOGEAR_H
#define KURNO_DOGEAR_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DOGEAR_ROOT_GUID "root________"
#define DOGEAR_MENU_GUID "menu________"

/* Which tree an added item or deletion belongs to. */
typedef uint32_t dogear_destination;
enum { DogearDestinationLocal = 0, DogearDestinationRemote = 1 };

typedef uint32_t dogear_kind;
enum {
    DogearKindBookmark = 0,
    DogearKindQuery = 1,
    DogearKindFolder = 2,
    DogearKindLivemark = 3,
    DogearKindSeparator = 4
};

/* How a merged node came about: whose value won, and which tree needs the node's new structure. */
typedef uint32_t dogear_merge_state;
enum {
    DogearStateLocalOnly = 0,
    DogearStateLocalOnlyWithNewLocalStructure = 1,
    DogearStateRemoteOnly = 2,
    DogearStateRemoteOnlyWithNewRemoteStructure = 3,
    DogearStateLocal = 4,
    DogearStateLocalWithNewLocalStructure = 5,
    DogearStateRemote = 6,
    DogearStateRemoteWithNewRemoteStructure = 7,
    DogearStateUnchanged = 8,
    DogearStateUnchangedWithNewLocalStructure = 9
};

typedef struct dogear_merged_node {
    const char* guid;
    dogear_merge_state merge_state;
    const struct dogear_merged_node* children;
    int64_t children_count;
    dogear_kind kind;
    const char* title;
    const char* url;
    const char* old_local_guid;
    const char* old_remote_guid;
} dogear_merged_node;

typedef struct dogear_merge_result {
    dogear_merged_node root;
    const char* const* local_deletions;
    int64_t local_deletions_count;
    const char* const* remote_deletions;
    int64_t remote_deletions_count;
    bool has_unmerged_nodes;
} dogear_merge_result;

#if defined(__GNUC__)
#define DOGEAR_EXPORT __attribute__((visibility("default")))
#else
#define DOGEAR_EXPORT
#endif

/* Starts a new merge, discarding whatever an earlier unfinished one left behind. */
DOGEAR_EXPORT void init(void);

/* age: milliseconds since the item last changed; needs_merge: it changed since the last sync. */
DOGEAR_EXPORT void add_folder(dogear_destination destination, const char* guid, const char* parent_guid,
                              const char* title, int64_t age, bool needs_merge);
DOGEAR_EXPORT void add_bookmark(dogear_destination destination, const char* guid, const char* parent_guid,
                                const char* title, const char* url, int64_t age, bool needs_merge);
DOGEAR_EXPORT void add_deletion(dogear_destination destination, const char* guid);

DOGEAR_EXPORT dogear_merge_result merge(void);

/* Releases everything the result points to; the structure itself stays the caller's. */
DOGEAR_EXPORT void free_merge_result(dogear_merge_result* result);

#ifdef __cplusplus
}
#endif

#endif /* KURNO_DOGEAR_H */
