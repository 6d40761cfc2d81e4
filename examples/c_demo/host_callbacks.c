/*
 * Connects a demo_device to the sync library. host_callbacks_new_holder creates a
 * SyncManagerHolder with one host function per duty, each given the device, or its cipher, as user
 * data. The library then calls these functions to read the device's bookmarks, history, tabs and
 * passwords into its lists. It also calls them to apply incoming actions to the device's
 * host_data, and to ask for the profile, device id, database directory and time. Other calls read
 * id sets the host passed in, forward log lines, and copy the remote devices and their tabs.
 * Library handles received or made here are released once their content is copied.
 */
#include "host_callbacks.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

#define ENTITY (KURNO_SYNC.data.entity)
#define ACTIONS (KURNO_SYNC.data.synchronization.SyncAction)
#define LIST (KURNO_SYNC.util)

typedef libkurnosync_kref_MutableList mutable_list;
typedef libkurnosync_kref_List list_handle;

/* The table takes host functions as void*; ISO C converts function pointers only among
 * themselves, so the bits are copied. */
static void* host_function(void (*function)(void)) {
    void* pointer;
    memcpy(&pointer, &function, sizeof pointer);
    return pointer;
}
#define HOST_FUNCTION(function) host_function((void (*)(void))(function))

/* The handle made here is released once it has been added to the list. */
static void add_and_release(mutable_list list, void* ref) {
    LIST.addToList(list, (libkurnosync_kref_Any){ref});
    kurno_release(ref);
}

static void get_all_bookmarks(void* user_data, void* list) {
    const demo_device* device = user_data;
    for (size_t i = 0; i < device->data.bookmarks.count; ++i) {
        const host_bookmark* b = device->data.bookmarks.items[i];
        add_and_release((mutable_list){list},
                        ENTITY.Bookmark
                            .create(b->uuid, b->title, b->url, b->icon_url, b->created_ms, b->updated_ms,
                                    b->is_folder, b->parent_uuid, b->order)
                            .ref);
    }
}

/* Only the first `limit` entries in list order are handed over. */
static void get_history(void* user_data, void* list, int32_t limit) {
    const demo_device* device = user_data;
    for (size_t i = 0; i < device->data.history.count && i < (size_t)limit; ++i) {
        const host_history* h = device->data.history.items[i];
        add_and_release((mutable_list){list},
                        ENTITY.History.create(h->uuid, h->title, h->url, h->visited_ms).ref);
    }
}

static void get_tabs(void* user_data, void* list, int32_t limit) {
    const demo_device* device = user_data;
    for (size_t i = 0; i < device->data.tabs.count && i < (size_t)limit; ++i) {
        const host_tab* t = device->data.tabs.items[i];
        add_and_release(
            (mutable_list){list},
            ENTITY.Tab.create(t->uuid, t->title, t->url, t->device_uuid, t->device_name, t->order).ref);
    }
}

static void get_all_passwords(void* user_data, void* list) {
    const demo_device* device = user_data;
    for (size_t i = 0; i < device->data.passwords.count; ++i) {
        const host_password* p = device->data.passwords.items[i];
        add_and_release((mutable_list){list},
                        ENTITY.Password.create(p->uuid, p->host, p->login, p->password, p->updated_ms).ref);
    }
}

/* ACTION_UNKNOWN covers a type whose name cannot be read or matches none of the three names. */
typedef enum { ACTION_REPLACE, ACTION_DELETE, ACTION_CHANGE_UUID, ACTION_UNKNOWN } action_kind;

/* Enumeration constants are told apart by their text form. */
static action_kind kind_of(libkurnosync_kref_com_kurno_sync_data_synchronization_ActionType type) {
    /* The type handle is released here, so callers pass it in without releasing it themselves. */
    char* name = kurno_text_of(type.ref);
    kurno_release(type.ref);
    const action_kind kind = name == NULL                       ? ACTION_UNKNOWN
                             : strcmp(name, "REPLACE") == 0     ? ACTION_REPLACE
                             : strcmp(name, "DELETE") == 0      ? ACTION_DELETE
                             : strcmp(name, "CHANGE_UUID") == 0 ? ACTION_CHANGE_UUID
                                                                : ACTION_UNKNOWN;
    free(name);
    return kind;
}

/* Applies one action to `records`: the record with the action's id is replaced by `record`
 * (added when there is none), or removed. Answers false for an action the host cannot read. */
static bool apply_one(host_list* records, action_kind kind, char* uuid, void* record) {
    /* apply_one owns `uuid` and `record`: both are freed before it returns, unless the record was
       moved into the list. */
    size_t index = 0;
    const bool held = uuid != NULL && host_list_find(records, uuid, &index) != NULL;
    bool applied = true;
    if (kind == ACTION_DELETE) {
        if (held) host_list_remove(records, index);
    } else if ((kind == ACTION_REPLACE || kind == ACTION_CHANGE_UUID) && record != NULL) {
        if (held) {
            host_list_replace(records, index, record);
        } else {
            host_list_add(records, record);
        }
        /* The list now owns the record, so it must not be freed below. */
        record = NULL;
    } else {
        /* A replace or id change that brings no record changes nothing, and still counts as
           applied when it names an id. */
        applied = kind != ACTION_UNKNOWN && uuid != NULL;
    }
    if (record != NULL) records->free_record(record);
    free(uuid);
    return applied;
}

static host_bookmark* bookmark_of(libkurnosync_kref_com_kurno_sync_data_entity_Bookmark item) {
    /* An action without an item gives NULL; otherwise the item handle is released once its fields
       are copied. */
    if (item.ref == NULL) return NULL;
    host_bookmark* b = malloc(sizeof *b);
    if (b == NULL) abort();
    *b = (host_bookmark){kurno_take_text(ENTITY.Bookmark.get_uuid(item)),
                         kurno_take_text(ENTITY.Bookmark.get_title(item)),
                         kurno_take_text(ENTITY.Bookmark.get_url(item)),
                         kurno_take_text(ENTITY.Bookmark.get_iconUrl(item)),
                         kurno_take_text(ENTITY.Bookmark.get_parentFolderUuid(item)),
                         ENTITY.Bookmark.get_createdAtMs(item),
                         ENTITY.Bookmark.get_updatedAtMs(item),
                         ENTITY.Bookmark.get_order(item),
                         ENTITY.Bookmark.get_isFolder(item)};
    kurno_release(item.ref);
    return b;
}

/* A browser's tree holds a folder's children by the folder itself, not by its id: when the
 * folder's id changes they stay inside it, so here they follow the new id. */
static void move_children(host_list* bookmarks, const char* old_uuid, const char* new_uuid) {
    for (size_t i = 0; i < bookmarks->count; ++i) {
        host_bookmark* child = bookmarks->items[i];
        if (child->parent_uuid == NULL || strcmp(child->parent_uuid, old_uuid) != 0) continue;
        free(child->parent_uuid);
        child->parent_uuid = host_strdup(new_uuid);
    }
}

static uint8_t apply_bookmark_actions(void* user_data, void* actions) {
    demo_device* device = user_data;
    const int32_t count = LIST.listSize((list_handle){actions});
    bool all = true;
    for (int32_t i = 0; i < count; ++i) {
        const libkurnosync_kref_com_kurno_sync_data_synchronization_SyncAction_BookmarkSyncAction action = {
            LIST.listItemAt((list_handle){actions}, i).ref};
        const action_kind kind = kind_of(ACTIONS.BookmarkSyncAction.get_actionType(action));
        char* uuid = kurno_take_text(ACTIONS.BookmarkSyncAction.get_uuid(action));
        host_bookmark* item = bookmark_of(ACTIONS.BookmarkSyncAction.get_item(action));
        kurno_release(action.ref);
        /* Children are moved before apply_one runs, because apply_one frees the old id. */
        if (kind == ACTION_CHANGE_UUID && item != NULL && uuid != NULL)
            move_children(&device->data.bookmarks, uuid, item->uuid);
        /* apply_one is called before `&& all`, so one failed action does not stop the rest; the
           answer is 1 only when every action was applied. */
        all = apply_one(&device->data.bookmarks, kind, uuid, item) && all;
    }
    return all ? 1 : 0;
}

static uint8_t apply_history_actions(void* user_data, void* actions) {
    demo_device* device = user_data;
    const int32_t count = LIST.listSize((list_handle){actions});
    bool all = true;
    for (int32_t i = 0; i < count; ++i) {
        const libkurnosync_kref_com_kurno_sync_data_synchronization_SyncAction_HistorySyncAction action = {
            LIST.listItemAt((list_handle){actions}, i).ref};
        const action_kind kind = kind_of(ACTIONS.HistorySyncAction.get_actionType(action));
        char* uuid = kurno_take_text(ACTIONS.HistorySyncAction.get_uuid(action));
        const libkurnosync_kref_com_kurno_sync_data_entity_History item =
            ACTIONS.HistorySyncAction.get_item(action);
        host_history* entry = NULL;
        /* An entry is built only when the action carries an item; its visit time is the item's
           creation time. */
        if (item.ref != NULL) {
            entry = malloc(sizeof *entry);
            if (entry == NULL) abort();
            *entry = (host_history){kurno_take_text(ENTITY.History.get_uuid(item)),
                                    kurno_take_text(ENTITY.History.get_title(item)),
                                    kurno_take_text(ENTITY.History.get_url(item)),
                                    ENTITY.History.get_createdAtMs(item)};
            kurno_release(item.ref);
        }
        kurno_release(action.ref);
        all = apply_one(&device->data.history, kind, uuid, entry) && all;
    }
    return all ? 1 : 0;
}

static uint8_t apply_password_actions(void* user_data, void* actions) {
    demo_device* device = user_data;
    const int32_t count = LIST.listSize((list_handle){actions});
    bool all = true;
    for (int32_t i = 0; i < count; ++i) {
        const libkurnosync_kref_com_kurno_sync_data_synchronization_SyncAction_PasswordSyncAction action = {
            LIST.listItemAt((list_handle){actions}, i).ref};
        const action_kind kind = kind_of(ACTIONS.PasswordSyncAction.get_actionType(action));
        char* uuid = kurno_take_text(ACTIONS.PasswordSyncAction.get_uuid(action));
        const libkurnosync_kref_com_kurno_sync_data_entity_Password item =
            ACTIONS.PasswordSyncAction.get_item(action);
        host_password* password = NULL;
        /* A password record is built only when the action carries an item, so a delete reaches
           apply_one with NULL. */
        if (item.ref != NULL) {
            password = malloc(sizeof *password);
            if (password == NULL) abort();
            *password = (host_password){kurno_take_text(ENTITY.Password.get_uuid(item)),
                                        kurno_take_text(ENTITY.Password.get_host(item)),
                                        kurno_take_text(ENTITY.Password.get_login(item)),
                                        kurno_take_text(ENTITY.Password.get_password(item)),
                                        ENTITY.Password.get_updatedAtMs(item)};
            kurno_release(item.ref);
        }
        kurno_release(action.ref);
        all = apply_one(&device->data.passwords, kind, uuid, password) && all;
    }
    return all ? 1 : 0;
}

static int64_t get_profile_id(void* user_data) {
    return ((const demo_device*)user_data)->profile_id;
}

/* The device's own pointer is handed out; nothing is copied. */
static const char* get_profile_token(void* user_data) {
    return ((const demo_device*)user_data)->token;
}

static const char* get_device_id(void* user_data) {
    return ((const demo_device*)user_data)->uuid;
}

static const char* get_database_directory(void* user_data) {
    return ((const demo_device*)user_data)->directory;
}

static int64_t current_utc_time_ms(void* user_data) {
    (void)user_data;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    /* Milliseconds since the epoch, built the same way as the edits' timestamp. */
    return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

/* One function serves all three id-set slots of the holder, since each set arrives as a
   host_id_set; every id becomes a library string object added to `list`. */
static void read_ids(void* user_data, void* host_set, void* list) {
    (void)user_data;
    const host_id_set* set = host_set;
    for (size_t i = 0; i < set->count; ++i)
        add_and_release((mutable_list){list}, LIST.stringToObject(set->ids[i]).ref);
}

static void on_log_event(void* user_data, void* level, const char* message) {
    const demo_device* device = user_data;
    /* A level whose name cannot be read is written as "?". */
    char* level_name = kurno_text_of(level);
    demo_log_write(device->log, device->name, level_name == NULL ? "?" : level_name, message);
    free(level_name);
}

/* Frees each device's texts and tabs and resets to empty, so the set can be refilled by the next
   update. */
void remote_devices_clear(remote_devices* remote) {
    for (size_t i = 0; i < remote->count; ++i) {
        free(remote->devices[i].uuid);
        free(remote->devices[i].name);
        host_list_clear(&remote->devices[i].tabs);
    }
    free(remote->devices);
    remote->devices = NULL;
    remote->count = 0;
}

/* The caller keeps ownership of the tab handle and releases it after the copy. */
static host_tab* tab_of(libkurnosync_kref_com_kurno_sync_data_entity_Tab tab) {
    host_tab* copy = malloc(sizeof *copy);
    if (copy == NULL) abort();
    *copy = (host_tab){kurno_take_text(ENTITY.Tab.get_uuid(tab)),
                       kurno_take_text(ENTITY.Tab.get_title(tab)),
                       kurno_take_text(ENTITY.Tab.get_url(tab)),
                       kurno_take_text(ENTITY.Tab.get_deviceUuid(tab)),
                       kurno_take_text(ENTITY.Tab.get_deviceVisibleName(tab)),
                       ENTITY.Tab.get_order(tab)};
    return copy;
}

/* The list is the library's and valid during this call only: what the host shows is copied. */
static void on_remote_devices_updated(void* user_data, void* devices) {
    demo_device* device = user_data;
    /* Each update replaces the whole previous set of remote devices. */
    remote_devices_clear(&device->remote);
    const int32_t count = LIST.listSize((list_handle){devices});
    /* One extra slot keeps the request above zero bytes, so an empty update still gets an array
       instead of aborting. The count grows as each slot is filled, so a clear frees only filled
       slots. */
    device->remote.devices = calloc((size_t)count + 1, sizeof *device->remote.devices);
    if (device->remote.devices == NULL) abort();
    for (int32_t i = 0; i < count; ++i) {
        const libkurnosync_kref_com_kurno_sync_data_provider_RemoteDevice remote = {
            LIST.listItemAt((list_handle){devices}, i).ref};
        const libkurnosync_kref_com_kurno_sync_data_provider_DeviceInfo info =
            KURNO_SYNC.data.provider.RemoteDevice.get_deviceInfo(remote);
        remote_device* copy = &device->remote.devices[device->remote.count++];
        copy->uuid = kurno_take_text(KURNO_SYNC.data.provider.DeviceInfo.get_deviceUuid(info));
        copy->name = kurno_take_text(KURNO_SYNC.data.provider.DeviceInfo.get_deviceVisibleName(info));
        host_list_init(&copy->tabs, host_tab_free);
        const list_handle tabs = KURNO_SYNC.data.provider.RemoteDevice.get_remoteTabs(remote);
        const int32_t tab_count = LIST.listSize(tabs);
        for (int32_t t = 0; t < tab_count; ++t) {
            const libkurnosync_kref_com_kurno_sync_data_entity_Tab tab = {LIST.listItemAt(tabs, t).ref};
            host_list_add(&copy->tabs, tab_of(tab));
            kurno_release(tab.ref);
        }
        kurno_release(tabs.ref);
        kurno_release(info.ref);
        kurno_release(remote.ref);
    }
}

libkurnosync_kref_com_kurno_sync_impl_SyncManagerHolder host_callbacks_new_holder(demo_device* device) {
    void* cipher = device->cipher;
    /* Each host function is followed by its user data: the device for the data, profile, time and
       log functions, and the cipher for encryption, decryption and key generation. The cipher's
       read and free functions take none, and read_ids fills three slots. */
    return KURNO_SYNC.impl.SyncManagerHolder.create(
        HOST_FUNCTION(get_all_bookmarks), device, HOST_FUNCTION(get_history), device, HOST_FUNCTION(get_tabs),
        device, HOST_FUNCTION(apply_bookmark_actions), device, HOST_FUNCTION(apply_history_actions), device,
        HOST_FUNCTION(get_profile_id), device, HOST_FUNCTION(get_profile_token), device,
        HOST_FUNCTION(get_device_id), device, HOST_FUNCTION(read_ids), device, HOST_FUNCTION(read_ids),
        device, HOST_FUNCTION(read_ids), device, HOST_FUNCTION(on_remote_devices_updated), device,
        HOST_FUNCTION(on_log_event), device, HOST_FUNCTION(get_all_passwords), device,
        HOST_FUNCTION(apply_password_actions), device, HOST_FUNCTION(current_utc_time_ms), device,
        HOST_FUNCTION(get_database_directory), device, HOST_FUNCTION(host_cipher_encrypt), cipher,
        HOST_FUNCTION(host_cipher_decrypt), cipher, HOST_FUNCTION(host_cipher_generate_public_key), cipher,
        HOST_FUNCTION(host_cipher_read), HOST_FUNCTION(host_cipher_free));
}
