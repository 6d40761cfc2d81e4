/*
 * Prints the end-of-run report. report_device gives one device's record counts, its per-scope
 * results grouped by round, and the tabs it sees of the other device. report_comparison matches
 * records across the two devices by id, then compares their fields with a function for each kind.
 * For open tabs, each device's own tabs are compared with what the other device was last told of
 * them.
 */
#include "demo_report.h"

#include <string.h>

/* At most this many of the other device's tabs, and this many differences per kind, get a printed
   line. */
enum { shown_tabs = 5, shown_differences = 5 };

static bool same_text(const char* a, const char* b) {
    /* Two missing texts count as equal; a single missing one counts as a difference. */
    return (a == NULL && b == NULL) || (a != NULL && b != NULL && strcmp(a, b) == 0);
}

static bool same_bookmark(const void* x, const void* y) {
    const host_bookmark* a = x;
    const host_bookmark* b = y;
    return same_text(a->title, b->title) && same_text(a->url, b->url) &&
           same_text(a->icon_url, b->icon_url) && same_text(a->parent_uuid, b->parent_uuid) &&
           a->created_ms == b->created_ms && a->updated_ms == b->updated_ms && a->order == b->order &&
           a->is_folder == b->is_folder;
}

static bool same_history(const void* x, const void* y) {
    const host_history* a = x;
    const host_history* b = y;
    return same_text(a->title, b->title) && same_text(a->url, b->url) && a->visited_ms == b->visited_ms;
}

static bool same_password(const void* x, const void* y) {
    const host_password* a = x;
    const host_password* b = y;
    return same_text(a->host, b->host) && same_text(a->login, b->login) &&
           same_text(a->password, b->password) && a->updated_ms == b->updated_ms;
}

/* What another device shows of a tab: its id, title and address. */
static bool same_shown_tab(const void* x, const void* y) {
    const host_tab* a = x;
    const host_tab* b = y;
    return same_text(a->title, b->title) && same_text(a->url, b->url);
}

/* Prints one kind's agreement; records are told by id only, so no secret is shown. */
static bool compare_kind(FILE* out, const char* kind, const host_list* first, const char* first_name,
                         const host_list* second, const char* second_name,
                         bool (*same)(const void*, const void*)) {
    size_t differences = 0;
    char shown[shown_differences][160];
    for (size_t i = 0; i < first->count; ++i) {
        /* Every record kind used here begins with its id string, so the first field is read as the
           id whatever the kind. */
        const char* uuid = *(char* const*)first->items[i];
        const void* other = host_list_find(second, uuid, NULL);
        if (other != NULL && same(first->items[i], other)) continue;
        /* Only the first five differences get a line, each cut to 159 characters by snprintf; any
           beyond that are only counted. */
        if (differences < shown_differences && other == NULL)
            snprintf(shown[differences], sizeof shown[0], "only on %s: %s", first_name, uuid);
        else if (differences < shown_differences)
            snprintf(shown[differences], sizeof shown[0], "differs: %s", uuid);
        ++differences;
    }
    /* This pass counts only ids missing from the first device, because records present on both
       were already compared above. */
    for (size_t i = 0; i < second->count; ++i) {
        const char* uuid = *(char* const*)second->items[i];
        if (host_list_find(first, uuid, NULL) != NULL) continue;
        if (differences < shown_differences)
            snprintf(shown[differences], sizeof shown[0], "only on %s: %s", second_name, uuid);
        ++differences;
    }
    if (differences == 0) {
        fprintf(out, "  %-36s equal (%zu)\n", kind, first->count);
        return true;
    }
    fprintf(out, "  %-36s %zu differences\n", kind, differences);
    for (size_t i = 0; i < differences && i < shown_differences; ++i)
        fprintf(out, "    %s\n", shown[i]);
    return false;
}

static const remote_device* seen_by(const demo_device* viewer, const demo_device* owner) {
    for (size_t i = 0; i < viewer->remote.count; ++i)
        if (strcmp(viewer->remote.devices[i].uuid, owner->uuid) == 0) return &viewer->remote.devices[i];
    return NULL;
}

static bool compare_tabs(FILE* out, const demo_device* owner, const demo_device* viewer) {
    char kind[80];
    snprintf(kind, sizeof kind, "%s's open tabs on %s", owner->name, viewer->name);
    const remote_device* seen = seen_by(viewer, owner);
    /* With no entry for the owner on the viewer, the two agree only when the owner has no tabs to
       show. */
    if (seen == NULL) {
        fprintf(out, "  %-36s %s does not see %s\n", kind, viewer->name, owner->name);
        return owner->data.tabs.count == 0;
    }
    return compare_kind(out, kind, &owner->data.tabs, owner->name, &seen->tabs, viewer->name, same_shown_tab);
}

static size_t folders_of(const host_list* bookmarks) {
    size_t folders = 0;
    for (size_t i = 0; i < bookmarks->count; ++i)
        folders += ((const host_bookmark*)bookmarks->items[i])->is_folder;
    return folders;
}

void report_device(FILE* out, const demo_device* device, const demo_device* other) {
    const size_t folders = folders_of(&device->data.bookmarks);
    fprintf(out, "%s (device %s, database in %s)\n", device->name, device->uuid, device->directory);
    /* Folders are subtracted, so the bookmark figure counts only non-folder bookmarks. */
    fprintf(out, "  holds %zu bookmarks in %zu folders, %zu history entries, %zu passwords, %zu open tabs\n",
            device->data.bookmarks.count - folders, folders, device->data.history.count,
            device->data.passwords.count, device->data.tabs.count);
    fprintf(out, "  results:\n");
    const char* round = NULL;
    for (size_t i = 0; i < device->run_count; ++i) {
        const scope_run* run = &device->runs[i];
        /* A heading is printed whenever the round name changes, so runs of one round must sit next
           to each other to share a heading. */
        if (round == NULL || strcmp(round, run->round) != 0) {
            round = run->round;
            fprintf(out, "    %s:\n", round);
        }
        /* Durations are stored in seconds and printed in whole milliseconds. */
        fprintf(out, "      %-10s %-6s %7.0f ms%s%s\n", run->scope, run->ok ? "OK" : "FAILED",
                run->seconds * 1000.0, run->detail == NULL ? "" : "  ",
                run->detail == NULL ? "" : run->detail);
    }
    const remote_device* seen = seen_by(device, other);
    if (seen == NULL) {
        fprintf(out, "  sees no tabs of %s\n", other->name);
        return;
    }
    fprintf(out, "  sees %s with %zu open tabs:\n", seen->name, seen->tabs.count);
    for (size_t i = 0; i < seen->tabs.count && i < shown_tabs; ++i) {
        const host_tab* tab = seen->tabs.items[i];
        fprintf(out, "    %s  <%s>\n", tab->title, tab->url);
    }
    if (seen->tabs.count > shown_tabs) fprintf(out, "    ... and %zu more\n", seen->tabs.count - shown_tabs);
}

bool report_comparison(FILE* out, const demo_device* first, const demo_device* second) {
    fprintf(out, "Do the two devices agree?\n");
    /* Each comparison is called before `&& equal`, so every kind is printed even after an earlier
       one disagrees. */
    bool equal = compare_kind(out, "bookmarks and folders", &first->data.bookmarks, first->name,
                              &second->data.bookmarks, second->name, same_bookmark);
    equal = compare_kind(out, "history entries", &first->data.history, first->name, &second->data.history,
                         second->name, same_history) &&
            equal;
    equal = compare_kind(out, "passwords", &first->data.passwords, first->name, &second->data.passwords,
                         second->name, same_password) &&
            equal;
    /* Tabs are checked in both directions: each device's own tabs against what the other device
       sees of them. */
    equal = compare_tabs(out, first, second) && equal;
    equal = compare_tabs(out, second, first) && equal;
    return equal;
}
