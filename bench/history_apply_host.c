/*
 * Copies a list of history sync actions out of the library's exported symbol table into the host's
 * growable array of plain C records. bench_read_history_actions grows the array once per call. It
 * then reads each action's type name, id and item fields through the table, copies every returned
 * string with take_text and releases each handle it was given. Records from successive calls pile
 * up after one another until bench_history_host_clear frees their strings and the array and leaves
 * the host empty.
 */
#include "history_apply_host.h"

#include <stdlib.h>
#include <string.h>

#include "libkurnosync_api.h"

/* The library's string is copied before it is disposed, so the host owns a heap copy it must free
   itself. A NULL text passes through as NULL without a dispose call. */
static char* take_text(const libkurnosync_ExportedSymbols* table, const char* text) {
    if (text == NULL) return NULL;
    char* copy = strdup(text);
    table->DisposeString(text);
    return copy;
}

uint8_t bench_read_history_actions(bench_history_host* host, void* actions) {
    const libkurnosync_ExportedSymbols* table = libkurnosync_symbols();
    const libkurnosync_kref_List list = {actions};
    const int32_t count = table->root.com.kurno.sync.util.listSize(list);
    /* The array grows to exactly the size this call needs, for example from 10 to 10 + 5 = 15
       records, so each later call with more actions reallocates again. */
    if (host->capacity < host->count + (size_t)count) {
        host->capacity = host->count + (size_t)count;
        bench_history_entry* grown = realloc(host->entries, host->capacity * sizeof *grown);
        /* On a failed realloc the old entries stay as they were and the function answers 0 rather
           than 1. */
        if (grown == NULL) return 0;
        host->entries = grown;
    }
    for (int32_t i = 0; i < count; ++i) {
        const libkurnosync_kref_com_kurno_sync_data_synchronization_SyncAction_HistorySyncAction action = {
            table->root.com.kurno.sync.util.listItemAt(list, i).ref};
        bench_history_entry* entry = &host->entries[host->count++];
        /* Zeroing leaves the texts NULL and visited_ms 0 when the action carries no item. */
        memset(entry, 0, sizeof *entry);
        const libkurnosync_kref_com_kurno_sync_data_synchronization_ActionType type =
            table->root.com.kurno.sync.data.synchronization.SyncAction.HistorySyncAction.get_actionType(
                action);
        /* The type is compared by its string form, so only the exact name REPLACE sets replace;
           any other name, or NULL, leaves it 0. */
        const char* name = table->root.com.kurno.sync.util.objectToString((libkurnosync_kref_Any){type.ref});
        entry->replace = name != NULL && strcmp(name, "REPLACE") == 0;
        table->DisposeString(name);
        table->DisposeStablePointer(type.ref);
        entry->uuid = take_text(
            table,
            table->root.com.kurno.sync.data.synchronization.SyncAction.HistorySyncAction.get_uuid(action));
        const libkurnosync_kref_com_kurno_sync_data_entity_History item =
            table->root.com.kurno.sync.data.synchronization.SyncAction.HistorySyncAction.get_item(action);
        if (item.ref != NULL) {
            entry->title = take_text(table, table->root.com.kurno.sync.data.entity.History.get_title(item));
            entry->url = take_text(table, table->root.com.kurno.sync.data.entity.History.get_url(item));
            /* The item's own id is fetched and freed unused, so each action still makes every call
               that BENCH_ENTRIES_PER_ACTION counts. */
            free(take_text(table, table->root.com.kurno.sync.data.entity.History.get_uuid(item)));
            entry->visited_ms = table->root.com.kurno.sync.data.entity.History.get_createdAtMs(item);
            table->DisposeStablePointer(item.ref);
        }
        /* Every handle obtained in the loop (type, item, action) is released before the next
           action. */
        table->DisposeStablePointer(action.ref);
    }
    return 1;
}

/* Safe to call on an empty host; afterwards the host can be filled again by
   bench_read_history_actions. */
void bench_history_host_clear(bench_history_host* host) {
    for (size_t i = 0; i < host->count; ++i) {
        free(host->entries[i].uuid);
        free(host->entries[i].title);
        free(host->entries[i].url);
    }
    free(host->entries);
    host->entries = NULL;
    host->count = 0;
    host->capacity = 0;
}
