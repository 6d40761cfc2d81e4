/*
 * Builds the demo's in-memory browser data and the helpers around it. host_list is a growable
 * array of owned records, each freed through the list's free_record function. It is found by the
 * uuid string that every record type keeps as its first field. host_random is a seeded splitmix64
 * stream that draws uuids, sites, titles, urls, times and passwords, so one seed reproduces the
 * same data. host_data_seed fills the four lists from it, and host_data_free releases them.
 */
#include "host_data.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const int64_t day_ms = 24LL * 60 * 60 * 1000;

static const char* const sites[] = {"example.org",    "wikipedia.org",  "news.example",    "recipes.example",
                                    "github.com",     "maps.example",   "weather.example", "shop.example",
                                    "video.example",  "music.example",  "docs.example",    "travel.example",
                                    "bank.example",   "mail.example",   "forum.example",   "photos.example",
                                    "school.example", "garden.example", "cars.example",    "books.example"};
static const char* const words[] = {"home",    "guide",  "review", "summer",  "winter", "daily",  "market",
                                    "river",   "coffee", "bread",  "garden",  "ticket", "planet", "engine",
                                    "history", "island", "trail",  "bridge",  "report", "camera", "journal",
                                    "forest",  "harbor", "museum", "station", "season"};
static const char* const folder_names[] = {"Work",  "Recipes", "Travel",   "Reading list", "News",
                                           "Music", "Tools",   "Shopping", "Research",     "Finance"};
/* Characters that are easily confused (I, O, l, 0, 1) are left out of the password alphabet. The
   sizeof - 1 used below drops the terminating NUL from the choice. */
static const char password_alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789!#%+=?";

#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

/* NULL passes through as NULL. Only an out-of-memory copy aborts, so callers never see a failed
   copy. */
char* host_strdup(const char* text) {
    if (text == NULL) return NULL;
    char* copy = strdup(text);
    if (copy == NULL) abort();
    return copy;
}

/* Returns a heap string the caller frees, and aborts rather than returning NULL. */
char* host_format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char* text = NULL;
    if (vasprintf(&text, format, arguments) < 0) abort();
    va_end(arguments);
    return text;
}

/* The list takes ownership of each record added, and free_record is how replace, remove and clear
   release them. */
void host_list_init(host_list* list, host_record_free free_record) {
    list->items = NULL;
    list->count = 0;
    list->capacity = 0;
    list->free_record = free_record;
}

void host_list_add(host_list* list, void* record) {
    if (list->count == list->capacity) {
        /* Capacity grows as 0, 16, 32, 64 and so on, doubling each time it fills, so repeated adds
           cost amortised constant time. */
        list->capacity = list->capacity == 0 ? 16 : 2 * list->capacity;
        void** grown = realloc(list->items, list->capacity * sizeof *grown);
        if (grown == NULL) abort();
        list->items = grown;
    }
    list->items[list->count++] = record;
}

void* host_list_find(const host_list* list, const char* uuid, size_t* index) {
    for (size_t i = 0; i < list->count; ++i) {
        /* Every record stored in a host_list must begin with its char* uuid, because the first
           field is read as that string. Lookup is a linear scan that returns the first match, and
           index is written only on a hit. */
        if (strcmp(*(char* const*)list->items[i], uuid) == 0) {
            if (index != NULL) *index = i;
            return list->items[i];
        }
    }
    return NULL;
}

/* index must be below count. The old record is freed, so the caller must not keep pointers into
   it. */
void host_list_replace(host_list* list, size_t index, void* record) {
    list->free_record(list->items[index]);
    list->items[index] = record;
}

void host_list_remove(host_list* list, size_t index) {
    list->free_record(list->items[index]);
    /* Shifting the tail down keeps the remaining records in their order. Removing index 1 of 4
       moves items 2 and 3 down one slot. */
    memmove(&list->items[index], &list->items[index + 1], (list->count - index - 1) * sizeof *list->items);
    --list->count;
}

void host_list_clear(host_list* list) {
    for (size_t i = 0; i < list->count; ++i)
        list->free_record(list->items[i]);
    free(list->items);
    /* Re-initialising keeps free_record, so a cleared list can be filled again. */
    host_list_init(list, list->free_record);
}

void host_bookmark_free(void* record) {
    host_bookmark* bookmark = record;
    free(bookmark->uuid);
    free(bookmark->title);
    free(bookmark->url);
    free(bookmark->icon_url);
    free(bookmark->parent_uuid);
    free(bookmark);
}

void host_history_free(void* record) {
    host_history* entry = record;
    free(entry->uuid);
    free(entry->title);
    free(entry->url);
    free(entry);
}

void host_password_free(void* record) {
    host_password* password = record;
    free(password->uuid);
    free(password->host);
    free(password->login);
    /* The password text is zeroed before it is freed. */
    if (password->password != NULL) memset(password->password, 0, strlen(password->password));
    free(password->password);
    free(password);
}

void host_tab_free(void* record) {
    host_tab* tab = record;
    free(tab->uuid);
    free(tab->title);
    free(tab->url);
    free(tab->device_uuid);
    free(tab->device_name);
    free(tab);
}

void host_data_init(host_data* data) {
    host_list_init(&data->bookmarks, host_bookmark_free);
    host_list_init(&data->history, host_history_free);
    host_list_init(&data->passwords, host_password_free);
    host_list_init(&data->tabs, host_tab_free);
}

void host_data_free(host_data* data) {
    host_list_clear(&data->bookmarks);
    host_list_clear(&data->history);
    host_list_clear(&data->passwords);
    host_list_clear(&data->tabs);
}

/* splitmix64: small, and the same on every platform. */
static uint64_t next_random(uint64_t* state) {
    uint64_t z = (*state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

/* The starting seed is kept apart from the moving state because passwords are derived from the
   seed and their index, not from the stream. */
void host_random_init(host_random* random, uint64_t seed) {
    random->state = seed;
    random->seed = seed;
    random->passwords_made = 0;
}

/* The result comes from the stream's next value modulo bound, so bound must be at least 1. */
size_t host_random_below(host_random* random, size_t bound) {
    return (size_t)(next_random(&random->state) % bound);
}

/* The result falls in [now_ms - span_ms, now_ms - 1], which is always strictly in the past. */
static int64_t time_before(host_random* random, int64_t now_ms, int64_t span_ms) {
    return now_ms - 1 - (int64_t)host_random_below(random, (size_t)span_ms);
}

char* host_random_uuid(host_random* random) {
    /* The masks force the version nibble to 4 and the top two bits of low to 10, which is the
       layout of a random (version 4) UUID. The fields are then printed as 8-4-4-4-12 hex digits. */
    const uint64_t high = (next_random(&random->state) & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;
    const uint64_t low = (next_random(&random->state) & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;
    return host_format("%08x-%04x-%04x-%04x-%012llx", (unsigned)(high >> 32),
                       (unsigned)((high >> 16) & 0xffff), (unsigned)(high & 0xffff), (unsigned)(low >> 48),
                       (unsigned long long)(low & 0xffffffffffffULL));
}

char* host_random_site(host_random* random) {
    return host_strdup(sites[host_random_below(random, COUNT_OF(sites))]);
}

static const char* random_word(host_random* random) {
    return words[host_random_below(random, COUNT_OF(words))];
}

char* host_random_title(host_random* random, const char* site) {
    const char* first = random_word(random);
    /* Every word is lower case, so subtracting 'a' and adding 'A' capitalises the first letter.
       For example, "river", "bridge" and "maps.example" give "River bridge - maps.example". */
    return host_format("%c%s %s - %s", first[0] - 'a' + 'A', first + 1, random_word(random), site);
}

char* host_random_url(host_random* random, const char* site, const char* prefix) {
    const char* first = random_word(random);
    return host_format("https://%s%s/%s/%s-%zu", prefix, site, first, random_word(random),
                       host_random_below(random, 100000));
}

/* The password text depends only on seed and n through its own local state, so any password can be
   recomputed from the seed and its index without disturbing the shared stream. */
void host_password_text(uint64_t seed, uint32_t n, char out[17]) {
    uint64_t state = seed ^ (0x5bd1e995ULL * (n + 1));
    for (int i = 0; i < 16; ++i)
        out[i] = password_alphabet[next_random(&state) % (sizeof password_alphabet - 1)];
    out[16] = '\0';
}

char* host_new_password(host_random* random) {
    char text[17];
    /* passwords_made is both this password's index and, afterwards, the count made so far. */
    host_password_text(random->seed, random->passwords_made++, text);
    return host_strdup(text);
}

/* Bookkeeping for one folder while seeding. It holds the folder's uuid (borrowed from the bookmark
   record), its depth (root 0, bar 1) and the next order value to give a child. */
typedef struct {
    const char* uuid;
    int depth;
    int32_t children;
} folder_slot;

static host_bookmark* new_bookmark(char* uuid, char* title, char* url, char* icon_url, char* parent_uuid,
                                   int64_t created_ms, int64_t updated_ms, int32_t order, bool is_folder) {
    host_bookmark* bookmark = malloc(sizeof *bookmark);
    if (bookmark == NULL) abort();
    *bookmark =
        (host_bookmark){uuid, title, url, icon_url, parent_uuid, created_ms, updated_ms, order, is_folder};
    return bookmark;
}

/* A third of the bookmarks go to the bar, as on a browser in daily use; the rest spread over
 * every folder no deeper than max_depth. */
static folder_slot* pick_folder(host_random* random, folder_slot* folders, size_t count, int max_depth) {
    if (host_random_below(random, 3) == 0) return &folders[1];
    /* The loop always ends, because the root at depth 0 is among the candidates and passes any
       max_depth. */
    for (;;) {
        folder_slot* slot = &folders[host_random_below(random, count)];
        if (slot->depth <= max_depth) return slot;
    }
}

static void seed_bookmarks(host_list* bookmarks, host_random* random, const host_sizes* sizes,
                           const char* root_uuid, const char* bar_uuid, int64_t now_ms) {
    /* Every device of a profile holds the same two fixed folders, so they are not drawn. */
    const int64_t fixed_time = 1600000000000;
    /* Two extra slots hold the root and the bar ahead of the drawn folders. */
    folder_slot* folders = calloc(sizes->folders + 2, sizeof *folders);
    if (folders == NULL) abort();
    host_list_add(bookmarks, new_bookmark(host_strdup(root_uuid), host_strdup("Bookmarks"), host_strdup(""),
                                          NULL, NULL, fixed_time, fixed_time, 0, true));
    /* The root starts with one child because the bar sits under it at order 0. */
    folders[0] = (folder_slot){root_uuid, 0, 1};
    host_list_add(bookmarks,
                  new_bookmark(host_strdup(bar_uuid), host_strdup("Bookmarks bar"), host_strdup(""), NULL,
                               host_strdup(root_uuid), fixed_time, fixed_time, 0, true));
    folders[1] = (folder_slot){bar_uuid, 1, 0};
    for (size_t i = 0; i < sizes->folders; ++i) {
        /* Only the slots filled so far (i + 2) are candidates, so a folder's parent always already
           exists. Because max_depth is 4, no folder lies deeper than 5. */
        folder_slot* parent = pick_folder(random, folders, i + 2, 4);
        const int64_t created = time_before(random, now_ms, 700 * day_ms);
        host_bookmark* folder = new_bookmark(
            host_random_uuid(random),
            host_strdup(folder_names[host_random_below(random, COUNT_OF(folder_names))]), host_strdup(""),
            NULL, host_strdup(parent->uuid), created, created, parent->children++, true);
        host_list_add(bookmarks, folder);
        /* The slot borrows folder->uuid from the record the list now owns, and it stays valid
           until the slots are freed below. */
        folders[i + 2] = (folder_slot){folder->uuid, parent->depth + 1, 0};
    }
    for (size_t i = 0; i < sizes->bookmarks; ++i) {
        /* With max_depth 5, every folder can receive bookmarks. */
        folder_slot* parent = pick_folder(random, folders, sizes->folders + 2, 5);
        char* site = host_random_site(random);
        const int64_t created = time_before(random, now_ms, 700 * day_ms);
        /* created is at most now_ms - 1, so the bound is at least 1, and updated falls in
           [created, now_ms - 1]. */
        const int64_t updated = created + (int64_t)host_random_below(random, (size_t)(now_ms - created));
        char* icon =
            host_random_below(random, 3) == 0 ? NULL : host_format("https://www.%s/favicon.ico", site);
        host_list_add(bookmarks,
                      new_bookmark(host_random_uuid(random), host_random_title(random, site),
                                   host_random_url(random, site, "www."), icon, host_strdup(parent->uuid),
                                   created, updated, parent->children++, false));
        free(site);
    }
    free(folders);
}

static void seed_history(host_list* history, host_random* random, size_t count, int64_t now_ms) {
    int64_t visited = now_ms - 1000;
    /* Each gap is 1 plus a draw in [0, 2*step], which averages about step + 1, so count entries
       reach back roughly 90 days. For 900 entries, step is 7,776,000,000 / 900 = 8,640,000 ms, or
       2.4 hours. */
    const int64_t step = count == 0 ? 0 : 90 * day_ms / (int64_t)count;
    for (size_t i = 0; i < count; ++i) {
        host_history* entry = malloc(sizeof *entry);
        if (entry == NULL) abort();
        char* site = host_random_site(random);
        *entry = (host_history){host_random_uuid(random), host_random_title(random, site),
                                host_random_url(random, site, ""), visited};
        free(site);
        host_list_add(history, entry);
        /* Each gap is at least 1 ms, so visits strictly decrease and the list runs from newest to
           oldest. */
        visited -= 1 + (int64_t)host_random_below(random, (size_t)(2 * step + 1));
    }
}

static void seed_passwords(host_list* passwords, host_random* random, size_t count, int64_t now_ms) {
    for (size_t i = 0; i < count; ++i) {
        host_password* password = malloc(sizeof *password);
        if (password == NULL) abort();
        char* site = host_random_site(random);
        *password = (host_password){host_random_uuid(random), host_format("https://accounts.%s", site),
                                    host_format("%s%zu@example.org", random_word(random), i),
                                    host_new_password(random), time_before(random, now_ms, 400 * day_ms)};
        free(site);
        host_list_add(passwords, password);
    }
}

static void seed_tabs(host_list* tabs, host_random* random, size_t count, const char* device_uuid,
                      const char* device_name) {
    for (size_t i = 0; i < count; ++i) {
        host_tab* tab = malloc(sizeof *tab);
        if (tab == NULL) abort();
        char* site = host_random_site(random);
        *tab = (host_tab){
            host_random_uuid(random), host_random_title(random, site), host_random_url(random, site, "www."),
            host_strdup(device_uuid), host_strdup(device_name),        (int32_t)i};
        free(site);
        host_list_add(tabs, tab);
    }
}

/* The order of the four seeders is fixed. Each draws from the same stream, so reordering them
   would change every record produced from a given seed. */
void host_data_seed(host_data* data, host_random* random, const host_sizes* sizes, const char* root_uuid,
                    const char* bar_uuid, const char* device_uuid, const char* device_name, int64_t now_ms) {
    seed_bookmarks(&data->bookmarks, random, sizes, root_uuid, bar_uuid, now_ms);
    seed_history(&data->history, random, sizes->history, now_ms);
    seed_passwords(&data->passwords, random, sizes->passwords, now_ms);
    seed_tabs(&data->tabs, random, sizes->tabs, device_uuid, device_name);
}
