/*
 * Plays one scripted round of browsing on a device. device_edit seeds a random source from the
 * demo_edits, then runs a fixed list of bookmark, history, password and tab changes against the
 * device's host_data. After each change it tells the holder in its own way: a single action for
 * visits and opened tabs, an id set for bulk deletions, a single id for a deleted password, and no
 * notice for added or renamed bookmarks or for saved or changed passwords. Every change also
 * appends one readable line to the demo_edits, which owns those lines until demo_edits_free.
 */
#include "demo_edits.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "host_callbacks.h"

#define HOLDER (KURNO_SYNC.impl.SyncManagerHolder)
#define ENTITY (KURNO_SYNC.data.entity)
#define ACTIONS (KURNO_SYNC.data.synchronization.SyncAction)

/* The state all of one round's steps share: the edited device, the seeded random source, the
   output lines, and one timestamp that every record made or changed in this round carries. */
typedef struct {
    demo_device* device;
    host_random random;
    demo_edits* edits;
    int64_t now_ms;
} editor;

/* Takes ownership of `line` and appends it, growing the array by one slot per call; running out of
   memory aborts rather than losing a line. */
static void describe(editor* e, char* line) {
    char** grown = realloc(e->edits->lines, (e->edits->line_count + 1) * sizeof *grown);
    if (grown == NULL) abort();
    e->edits->lines = grown;
    e->edits->lines[e->edits->line_count++] = line;
}

/* The index of a random record of `list` that `accept` takes, or list->count when none. */
static size_t pick(editor* e, const host_list* list, bool (*accept)(const void*)) {
    /* Two passes: count the accepted records, draw a number below that count, then walk again
       counting accepted records down to it. Example: with accepted records at indices 1, 3 and 4
       and a draw of 1, index 1 takes the draw to 0 and index 3 is answered. */
    size_t candidates = 0;
    for (size_t i = 0; i < list->count; ++i)
        candidates += accept(list->items[i]);
    if (candidates == 0) return list->count;
    size_t wanted = host_random_below(&e->random, candidates);
    for (size_t i = 0; i < list->count; ++i) {
        if (accept(list->items[i]) && wanted-- == 0) return i;
    }
    return list->count;
}

static bool any_record(const void* record) {
    (void)record;
    return true;
}

/* Folders are never picked, so renames and deletions touch only bookmarks that hold an address. */
static bool bookmark_proper(const void* record) {
    return !((const host_bookmark*)record)->is_folder;
}

/* The id is copied, so the set stays usable after its record leaves the list; free_ids frees each
   copy and then the array. */
static void add_id(host_id_set* set, const char* id) {
    char** grown = realloc(set->ids, (set->count + 1) * sizeof *grown);
    if (grown == NULL) abort();
    set->ids = grown;
    set->ids[set->count++] = host_strdup(id);
}

static void free_ids(host_id_set* set) {
    for (size_t i = 0; i < set->count; ++i)
        free(set->ids[i]);
    free(set->ids);
}

/* The new bookmark goes last on the bar: one past the highest order among the bar's children, so
   children at orders 0 and 2 give 3, and an empty bar gives 0. */
static void add_bookmark(editor* e, const char* bar_uuid) {
    host_list* bookmarks = &e->device->data.bookmarks;
    int32_t order = 0;
    for (size_t i = 0; i < bookmarks->count; ++i) {
        const host_bookmark* b = bookmarks->items[i];
        if (b->parent_uuid != NULL && strcmp(b->parent_uuid, bar_uuid) == 0 && b->order >= order)
            order = b->order + 1;
    }
    char* site = host_random_site(&e->random);
    host_bookmark* added = malloc(sizeof *added);
    if (added == NULL) abort();
    *added = (host_bookmark){host_random_uuid(&e->random),
                             host_random_title(&e->random, site),
                             host_random_url(&e->random, site, "www."),
                             NULL,
                             host_strdup(bar_uuid),
                             e->now_ms,
                             e->now_ms,
                             order,
                             false};
    free(site);
    /* The holder is not told of the added bookmark; it is only placed in the device's data. */
    describe(e, host_format("added the bookmark \"%s\" to the bookmarks bar", added->title));
    host_list_add(bookmarks, added);
}

static void rename_bookmark(editor* e) {
    const size_t index = pick(e, &e->device->data.bookmarks, bookmark_proper);
    if (index == e->device->data.bookmarks.count) return;
    host_bookmark* bookmark = e->device->data.bookmarks.items[index];
    /* The new title is built from the old one, so it is made before the old title is freed. */
    char* title = host_format("Renamed: %s", bookmark->title);
    free(bookmark->title);
    bookmark->title = title;
    bookmark->updated_ms = e->now_ms;
    describe(e, host_format("renamed a bookmark to \"%s\"", title));
}

/* Removes up to `count` bookmarks, stopping early when no non-folder is left, and reports them to
   the holder as one set, even an empty one. */
static void delete_bookmarks(editor* e, size_t count) {
    host_id_set deleted = {NULL, 0};
    for (size_t n = 0; n < count; ++n) {
        const size_t index = pick(e, &e->device->data.bookmarks, bookmark_proper);
        if (index == e->device->data.bookmarks.count) break;
        const host_bookmark* bookmark = e->device->data.bookmarks.items[index];
        describe(e, host_format("deleted the bookmark \"%s\"", bookmark->title));
        add_id(&deleted, bookmark->uuid);
        host_list_remove(&e->device->data.bookmarks, index);
    }
    HOLDER.onBookmarksDeleted(e->device->holder, &deleted);
    free_ids(&deleted);
}

static void visit_page(editor* e) {
    char* site = host_random_site(&e->random);
    host_history* entry = malloc(sizeof *entry);
    if (entry == NULL) abort();
    *entry = (host_history){host_random_uuid(&e->random), host_random_title(&e->random, site),
                            host_random_url(&e->random, site, ""), e->now_ms};
    free(site);
    describe(e, host_format("visited %s", entry->url));
    /* The holder gets a REPLACE action with the entry's own id, title, address and time; the three
       handles made here are released once the holder has been called. */
    const libkurnosync_kref_com_kurno_sync_data_entity_History item =
        ENTITY.History.create(entry->uuid, entry->title, entry->url, entry->visited_ms);
    const libkurnosync_kref_com_kurno_sync_data_synchronization_ActionType replace =
        KURNO_SYNC.data.synchronization.ActionType.REPLACE();
    const libkurnosync_kref_com_kurno_sync_data_synchronization_SyncAction_HistorySyncAction action =
        ACTIONS.HistorySyncAction.create(replace, entry->uuid, item);
    HOLDER.onHistoryAction(e->device->holder, action);
    kurno_release(action.ref);
    kurno_release(replace.ref);
    kurno_release(item.ref);
    host_list_add(&e->device->data.history, entry);
}

static void remove_history(editor* e, size_t count) {
    host_id_set removed = {NULL, 0};
    /* The loop also stops on an empty history, so `pick` with any_record always answers a real
       index here. */
    for (size_t n = 0; n < count && e->device->data.history.count > 0; ++n) {
        const size_t index = pick(e, &e->device->data.history, any_record);
        const host_history* entry = e->device->data.history.items[index];
        describe(e, host_format("removed %s from the history", entry->url));
        add_id(&removed, entry->uuid);
        host_list_remove(&e->device->data.history, index);
    }
    HOLDER.onHistorySetRemoved(e->device->holder, &removed);
    free_ids(&removed);
}

static void save_password(editor* e) {
    char* site = host_random_site(&e->random);
    host_password* password = malloc(sizeof *password);
    if (password == NULL) abort();
    *password = (host_password){host_random_uuid(&e->random), host_format("https://login.%s", site),
                                host_format("user%zu@example.org", host_random_below(&e->random, 1000)),
                                host_new_password(&e->random), e->now_ms};
    free(site);
    describe(e, host_format("saved a password for %s", password->host));
    host_list_add(&e->device->data.passwords, password);
}

static void change_password(editor* e) {
    const size_t index = pick(e, &e->device->data.passwords, any_record);
    if (index == e->device->data.passwords.count) return;
    host_password* password = e->device->data.passwords.items[index];
    /* The old password's bytes are zeroed before the memory is freed, so its text does not linger
       in freed memory. */
    memset(password->password, 0, strlen(password->password));
    free(password->password);
    password->password = host_new_password(&e->random);
    password->updated_ms = e->now_ms;
    describe(e, host_format("changed the password for %s", password->host));
}

static void delete_password(editor* e) {
    const size_t index = pick(e, &e->device->data.passwords, any_record);
    if (index == e->device->data.passwords.count) return;
    const host_password* password = e->device->data.passwords.items[index];
    describe(e, host_format("deleted the password for %s", password->host));
    /* The holder is handed the id while the record is still in the list, before it is removed. */
    HOLDER.onPasswordDeleted(e->device->holder, password->uuid);
    host_list_remove(&e->device->data.passwords, index);
}

static void open_tab(editor* e) {
    /* The tab's order is one past the highest order of the device's tabs, or 0 when it has none;
       the tab carries this device's own id and name. */
    int32_t order = 0;
    for (size_t i = 0; i < e->device->data.tabs.count; ++i) {
        const host_tab* tab = e->device->data.tabs.items[i];
        if (tab->order >= order) order = tab->order + 1;
    }
    char* site = host_random_site(&e->random);
    host_tab* tab = malloc(sizeof *tab);
    if (tab == NULL) abort();
    *tab = (host_tab){host_random_uuid(&e->random),
                      host_random_title(&e->random, site),
                      host_random_url(&e->random, site, "www."),
                      host_strdup(e->device->uuid),
                      host_strdup(e->device->name),
                      order};
    free(site);
    describe(e, host_format("opened the tab %s", tab->url));
    const libkurnosync_kref_com_kurno_sync_data_entity_Tab item =
        ENTITY.Tab.create(tab->uuid, tab->title, tab->url, tab->device_uuid, tab->device_name, tab->order);
    const libkurnosync_kref_com_kurno_sync_data_synchronization_ActionType replace =
        KURNO_SYNC.data.synchronization.ActionType.REPLACE();
    const libkurnosync_kref_com_kurno_sync_data_synchronization_SyncAction_TabSyncAction action =
        ACTIONS.TabSyncAction.create(replace, tab->uuid, item);
    HOLDER.onTabAction(e->device->holder, action);
    kurno_release(action.ref);
    kurno_release(replace.ref);
    kurno_release(item.ref);
    host_list_add(&e->device->data.tabs, tab);
}

static void close_tabs(editor* e, size_t count) {
    host_id_set closed = {NULL, 0};
    /* One tab always stays open: with three tabs and a count of 2, two close; with two tabs, only
       one does. */
    for (size_t n = 0; n < count && e->device->data.tabs.count > 1; ++n) {
        const size_t index = pick(e, &e->device->data.tabs, any_record);
        const host_tab* tab = e->device->data.tabs.items[index];
        describe(e, host_format("closed the tab %s", tab->url));
        add_id(&closed, tab->uuid);
        host_list_remove(&e->device->data.tabs, index);
    }
    HOLDER.onTabsSetRemoved(e->device->holder, &closed);
    free_ids(&closed);
}

void device_edit(demo_device* device, void* argument) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    /* The timestamp is milliseconds since the epoch: whole seconds times 1000 plus the nanoseconds
       cut to milliseconds. The random source is zeroed here and seeded from the edits on the next
       line. */
    editor e = {device, {0, 0, 0}, argument, (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000};
    host_random_init(&e.random, e.edits->seed);
    /* Passwords made by edits are numbered from 1000 under the edits' seed, so that every
     * password of a session is known by a seed and a number. */
    e.random.passwords_made = 1000;
    /* The bar's id arrives as owned text; add_bookmark keeps its own copy, so it is freed right
       after. */
    char* bar_uuid = kurno_take_text(KURNO_SYNC.data.get_DESKTOP_BOOKMARKS_BAR_UUID());
    add_bookmark(&e, bar_uuid);
    free(bar_uuid);
    /* The steps run in this order on one random source, so a given seed and given starting data
       always choose the same records; the rename and the deletions may land on the bookmark just
       added. */
    rename_bookmark(&e);
    delete_bookmarks(&e, 2);
    visit_page(&e);
    visit_page(&e);
    remove_history(&e, 3);
    save_password(&e);
    change_password(&e);
    delete_password(&e);
    open_tab(&e);
    close_tabs(&e, 2);
}

/* Frees each line and resets the array and count, so the edits can be filled again or freed a
   second time. */
void demo_edits_free(demo_edits* edits) {
    for (size_t i = 0; i < edits->line_count; ++i)
        free(edits->lines[i]);
    free(edits->lines);
    edits->lines = NULL;
    edits->line_count = 0;
}
