#ifndef KURNO_BENCH_HISTORY_APPLY_HOST_H
#define KURNO_BENCH_HISTORY_APPLY_HOST_H

/* A C host's applier of history actions, written against the generated header alone: it reads
 * every action of the list through the table (type, id, and the entry's four fields, texts
 * copied out as a host keeps them) into its own records. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    char* uuid;
    char* title;
    char* url;
    int64_t visited_ms;
    int replace; /* 1 REPLACE, 0 DELETE */
} bench_history_entry;

typedef struct {
    bench_history_entry* entries;
    size_t count;
    size_t capacity;
} bench_history_host;

/* Entries per action: listItemAt, get_actionType, objectToString, DisposeString, the type's
 * release, get_uuid and its DisposeString, get_item, three text getters and their DisposeString,
 * get_createdAtMs, the item's release, the action's release. */
#define BENCH_ENTRIES_PER_ACTION 18

/* Reads every action of `actions` (a list handle's ref) into `host`; answers 1. */
uint8_t bench_read_history_actions(bench_history_host* host, void* actions);
void bench_history_host_clear(bench_history_host* host);

#ifdef __cplusplus
}
#endif

#endif
