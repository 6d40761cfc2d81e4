#ifndef KURNO_C_DEMO_DEVICE_H
#define KURNO_C_DEMO_DEVICE_H

/* One browser of the profile: its own data, database directory and SyncManagerHolder, driven
 * from a thread of its own. The holder wires its engine on the thread of its first call and
 * keeps per-thread state there, so every call of a device's holder runs on that thread. */

#include <pthread.h>
#include <stdbool.h>
#include <stdint.h>

#include "demo_log.h"
#include "host_cipher.h"
#include "host_data.h"
#include "kurno_table.h"

/* Another device as the library last described it to this one. */
typedef struct {
    char* uuid;
    char* name;
    host_list tabs; /* host_tab records */
} remote_device;

typedef struct {
    remote_device* devices;
    size_t count;
} remote_devices;

/* The outcome of one scope's sync on a device. */
typedef struct {
    const char* round;
    const char* scope;
    bool ok;
    char* detail; /* why it failed, or NULL */
    double seconds;
} scope_run;

typedef struct demo_device demo_device;
typedef void (*device_work)(demo_device* device, void* argument);

struct demo_device {
    const char* name;
    char* uuid;
    char* directory;
    int64_t profile_id;
    const char* token;
    host_data data;
    host_cipher* cipher;
    demo_log* log;
    libkurnosync_kref_com_kurno_sync_impl_SyncManagerHolder holder;
    remote_devices remote;
    scope_run* runs;
    size_t run_count;
    /* what the host set last refused or failed to read, for the report */
    int failed_calls;

    pthread_t thread;
    pthread_mutex_t mutex;
    pthread_cond_t changed;
    device_work work;
    void* argument;
    bool busy;
    bool stopping;
};

/* Starts the device's thread; the holder is made by device_create_holder on it. */
void device_start(demo_device* device, const char* name, char* uuid, char* directory, int64_t profile_id,
                  const char* token, host_cipher* cipher, demo_log* log);
/* Runs `work` on the device's thread; device_wait waits for it to end. */
void device_post(demo_device* device, device_work work, void* argument);
void device_wait(demo_device* device);
/* Releases the holder on the device's thread, ends the thread and frees the device's data. */
void device_stop(demo_device* device);

/* Work items, each run on the device's thread. */
void device_create_holder(demo_device* device, void* unused);
/* The holder's first call: it wires the engine, which imports the host's data once. */
void device_wire(demo_device* device, void* supported);
/* argument: the round's name; syncs bookmarks, history, open tabs and passwords. */
void device_sync_all(demo_device* device, void* round);

typedef struct {
    char** words; /* in: the words to use, or NULL to generate them (then out) */
    int count;
    char* result; /* the operation's answer, as its constant's name */
    char* status; /* the encryption status afterwards */
} key_phrase_step;

void device_enable_encryption(demo_device* device, void* step);
void device_verify_key_phrase(demo_device* device, void* step);

#endif
