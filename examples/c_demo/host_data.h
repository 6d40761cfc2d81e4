#ifndef KURNO_C_DEMO_HOST_DATA_H
#define KURNO_C_DEMO_HOST_DATA_H

/* One browser's own data, as the host keeps it: a bookmark tree, history, saved passwords and
 * open tabs, each a list of records that owns its texts. The sync library sees them only
 * through the host functions (host_callbacks.h). */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

/* Every record starts with its id, so that one list type serves all four kinds. */
typedef struct {
    char* uuid;
    char* title;
    char* url;
    char* icon_url;    /* may be NULL */
    char* parent_uuid; /* NULL for the root folder */
    int64_t created_ms;
    int64_t updated_ms;
    int32_t order;
    bool is_folder;
} host_bookmark;

typedef struct {
    char* uuid;
    char* title;
    char* url;
    int64_t visited_ms;
} host_history;

typedef struct {
    char* uuid;
    char* host;
    char* login;
    char* password;
    int64_t updated_ms;
} host_password;

typedef struct {
    char* uuid;
    char* title;
    char* url;
    char* device_uuid;
    char* device_name;
    int32_t order;
} host_tab;

typedef void (*host_record_free)(void* record);

/* A growable list of records that owns them, in the order they were added. */
typedef struct {
    void** items;
    size_t count;
    size_t capacity;
    host_record_free free_record;
} host_list;

void host_list_init(host_list* list, host_record_free free_record);
void host_list_add(host_list* list, void* record);
/* The record with this id and its index, or NULL. */
void* host_list_find(const host_list* list, const char* uuid, size_t* index);
/* Puts `record` in place of the one at `index` (freeing that one). */
void host_list_replace(host_list* list, size_t index, void* record);
void host_list_remove(host_list* list, size_t index);
void host_list_clear(host_list* list);

void host_bookmark_free(void* record);
void host_history_free(void* record);
void host_password_free(void* record);
void host_tab_free(void* record);

typedef struct {
    host_list bookmarks;
    host_list history;
    host_list passwords;
    host_list tabs;
} host_data;

void host_data_init(host_data* data);
void host_data_free(host_data* data);

/* How much of each kind a seeded browser holds. */
typedef struct {
    size_t folders; /* besides the root folder and the bookmarks bar */
    size_t bookmarks;
    size_t history;
    size_t passwords;
    size_t tabs;
} host_sizes;

/* The random source of seeded data and edits: the same seed gives the same data. */
typedef struct {
    uint64_t state;
    uint64_t seed;
    uint32_t passwords_made;
} host_random;

void host_random_init(host_random* random, uint64_t seed);

/* The text of the n-th password that a device seeded with `seed` makes (16 characters). Tests
 * use it to know every password a session holds. */
void host_password_text(uint64_t seed, uint32_t n, char out[17]);

/* Fills `data` with a realistic browser profile: the root folder and the bookmarks bar (the
 * same on every device), folders nested a few levels, bookmarks, history over the last 90
 * days, passwords, and open tabs of the device `device_uuid` named `device_name`. */
void host_data_seed(host_data* data, host_random* random, const host_sizes* sizes, const char* root_uuid,
                    const char* bar_uuid, const char* device_uuid, const char* device_name, int64_t now_ms);

/* Pieces for edits. Each answers a new string the caller frees. */
char* host_random_uuid(host_random* random);
char* host_random_site(host_random* random);
char* host_random_title(host_random* random, const char* site);
char* host_random_url(host_random* random, const char* site, const char* prefix);
size_t host_random_below(host_random* random, size_t bound);
char* host_new_password(host_random* random);

char* host_strdup(const char* text); /* NULL stays NULL; aborts when memory runs out */
char* host_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
