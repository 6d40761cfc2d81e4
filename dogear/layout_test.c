/* The binary layout of the interface as C sees it: 72-byte nodes, 112-byte results, alignment 8. */
#include <stdalign.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "dogear/dogear.h"

/* The node layout: merge_state at offset 8 is followed by 4 bytes of padding, so that the children
   pointer sits at 16. kind at offset 32 is padded the same way before title at 40. */
_Static_assert(sizeof(dogear_merged_node) == 72, "node size");
_Static_assert(alignof(dogear_merged_node) == 8, "node alignment");
_Static_assert(offsetof(dogear_merged_node, guid) == 0, "guid");
_Static_assert(offsetof(dogear_merged_node, merge_state) == 8, "merge state");
_Static_assert(offsetof(dogear_merged_node, children) == 16, "children");
_Static_assert(offsetof(dogear_merged_node, children_count) == 24, "children count");
_Static_assert(offsetof(dogear_merged_node, kind) == 32, "kind");
_Static_assert(offsetof(dogear_merged_node, title) == 40, "title");
_Static_assert(offsetof(dogear_merged_node, url) == 48, "url");
_Static_assert(offsetof(dogear_merged_node, old_local_guid) == 56, "old local guid");
_Static_assert(offsetof(dogear_merged_node, old_remote_guid) == 64, "old remote guid");
/* The result's pointer fields begin right after the 72-byte root. The bool at offset 104 is padded
   to 112 by the alignment of 8. */
_Static_assert(sizeof(dogear_merge_result) == 112, "result size");
_Static_assert(alignof(dogear_merge_result) == 8, "result alignment");
_Static_assert(offsetof(dogear_merge_result, root) == 0, "root");
_Static_assert(offsetof(dogear_merge_result, local_deletions) == 72, "local deletions");
_Static_assert(offsetof(dogear_merge_result, local_deletions_count) == 80, "local deletions count");
_Static_assert(offsetof(dogear_merge_result, remote_deletions) == 88, "remote deletions");
_Static_assert(offsetof(dogear_merge_result, remote_deletions_count) == 96, "remote deletions count");
_Static_assert(offsetof(dogear_merge_result, has_unmerged_nodes) == 104, "unmerged flag");
/* The typedefs fix each enumeration at four bytes, whatever size a C enum would take. */
_Static_assert(sizeof(dogear_destination) == 4 && sizeof(dogear_kind) == 4 && sizeof(dogear_merge_state) == 4,
               "enumerations are 32-bit");
/* The numeric values are part of the interface and must never be renumbered. */
_Static_assert(DogearDestinationRemote == 1 && DogearKindFolder == 2 && DogearKindSeparator == 4 &&
                   DogearStateRemoteOnly == 2 && DogearStateUnchangedWithNewLocalStructure == 9,
               "enumeration values");

static int failures = 0;

/* A failed check is counted and reported, and the test goes on, so that one run lists every
   mismatch. */
static void expect(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* One call sequence through the exported functions, read back with C field access alone. */
int main(void) {
    init();
    /* The folder hangs under the menu guid, which the library numbers itself. */
    add_folder(DogearDestinationLocal, "folder", DOGEAR_MENU_GUID, "Folder", 0, true);
    add_bookmark(DogearDestinationLocal, "mark", "folder", "Mark", "https://example.org/", 0, true);
    /* This guid is added by no side, so the deletion has nothing to remove. */
    add_deletion(DogearDestinationRemote, "gone");
    dogear_merge_result result = merge();

    expect(strcmp(result.root.guid, DOGEAR_ROOT_GUID) == 0, "root guid");
    expect(result.root.kind == DogearKindFolder, "root kind");
    /* Even though only one folder was added, the root holds just the menu. */
    expect(result.root.children_count == 1, "root has the menu only");
    const dogear_merged_node* menu = &result.root.children[0];
    expect(strcmp(menu->guid, DOGEAR_MENU_GUID) == 0, "menu guid");
    expect(menu->children_count == 1, "menu holds the folder");
    const dogear_merged_node* folder = &menu->children[0];
    expect(strcmp(folder->guid, "folder") == 0 && strcmp(folder->title, "Folder") == 0, "folder");
    /* add_folder passes no url, and only the local side added the folder. */
    expect(folder->url == NULL && folder->merge_state == DogearStateLocalOnly, "folder url and state");
    expect(folder->children_count == 1, "folder holds the bookmark");
    const dogear_merged_node* mark = &folder->children[0];
    expect(strcmp(mark->url, "https://example.org/") == 0 && mark->kind == DogearKindBookmark, "bookmark");
    /* No deduplication happened, so neither side's old guid is set. */
    expect(mark->old_local_guid == NULL && mark->old_remote_guid == NULL, "no old guids");
    expect(result.local_deletions_count == 1 && strcmp(result.local_deletions[0], "gone") == 0,
           "a server deletion nobody holds goes to the local list");
    expect(result.remote_deletions_count == 0, "no remote deletions");
    expect(!result.has_unmerged_nodes, "everything merged");

    /* The caller frees through its own copy of the 112 bytes. */
    dogear_merge_result copy;
    /* Freeing through a bitwise copy shows that the release needs only the fields' values. The
       original result must not be read after this. */
    memcpy(&copy, &result, sizeof copy);
    free_merge_result(&copy);
    /* A nonzero exit status reports any failed check. */
    return failures == 0 ? 0 : 1;
}
