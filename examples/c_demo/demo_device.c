/*
 * Gives each demo device a worker thread that makes all of its library calls, one job at a time.
 * device_post hands the thread one function and its argument, and device_wait blocks until that
 * job is done. The mutex and the condition variable "changed" guard work, busy and stopping. busy
 * stays true from post until the job finishes, so a second post waits for the first. The jobs
 * create the holder, sync four scopes into a growing scope_run list, and turn on encryption or
 * verify a key phrase. device_stop releases the holder on the worker thread before joining it.
 */
#include "demo_device.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "host_callbacks.h"

#define HOLDER (KURNO_SYNC.impl.SyncManagerHolder)

/* Leaves the loop only when stopping is set and no job is pending, so a job posted before stop
   still runs. */
static void* device_loop(void* argument) {
    demo_device* device = argument;
    pthread_mutex_lock(&device->mutex);
    for (;;) {
        while (device->work == NULL && !device->stopping)
            pthread_cond_wait(&device->changed, &device->mutex);
        if (device->work == NULL) break;
        const device_work work = device->work;
        /* The mutex is released while the job runs, so that callers of device_post and device_wait
           can take it and block on the condition variable. */
        pthread_mutex_unlock(&device->mutex);
        work(device, device->argument);
        pthread_mutex_lock(&device->mutex);
        device->work = NULL;
        device->busy = false;
        /* Broadcast, because posting threads and waiting threads both sleep on the same condition
           variable. */
        pthread_cond_broadcast(&device->changed);
    }
    pthread_mutex_unlock(&device->mutex);
    return NULL;
}

void device_start(demo_device* device, const char* name, char* uuid, char* directory, int64_t profile_id,
                  const char* token, host_cipher* cipher, demo_log* log) {
    /* Zeroing starts the holder ref, runs, counters, busy and stopping at empty and false. */
    memset(device, 0, sizeof *device);
    device->name = name;
    device->uuid = uuid;
    device->directory = directory;
    device->profile_id = profile_id;
    device->token = token;
    device->cipher = cipher;
    device->log = log;
    host_data_init(&device->data);
    pthread_mutex_init(&device->mutex, NULL);
    pthread_cond_init(&device->changed, NULL);
    if (pthread_create(&device->thread, NULL, device_loop, device) != 0) abort();
}

/* Keeps at most one job pending. The argument is not copied, so its storage must stay valid until
   device_wait returns. */
void device_post(demo_device* device, device_work work, void* argument) {
    pthread_mutex_lock(&device->mutex);
    while (device->busy)
        pthread_cond_wait(&device->changed, &device->mutex);
    device->busy = true;
    device->work = work;
    device->argument = argument;
    pthread_cond_broadcast(&device->changed);
    pthread_mutex_unlock(&device->mutex);
}

/* Returns at once when no job is pending or running. */
void device_wait(demo_device* device) {
    pthread_mutex_lock(&device->mutex);
    while (device->busy)
        pthread_cond_wait(&device->changed, &device->mutex);
    pthread_mutex_unlock(&device->mutex);
}

/* Tear-down comes before the handle's release: releasing the handle alone tears nothing down. */
static void release_holder(demo_device* device, void* unused) {
    (void)unused;
    /* Does nothing when no holder was created, and clearing the ref makes a second call a no-op. */
    if (device->holder.ref == NULL) return;
    HOLDER.releaseSyncManager(device->holder);
    kurno_release(device->holder.ref);
    device->holder.ref = NULL;
}

/* The holder is released on the worker thread first. The thread is then told to stop and joined,
   and only after that are its sync objects destroyed and the device's memory freed, including the
   uuid and directory passed to device_start. */
void device_stop(demo_device* device) {
    device_post(device, release_holder, NULL);
    device_wait(device);
    pthread_mutex_lock(&device->mutex);
    device->stopping = true;
    pthread_cond_broadcast(&device->changed);
    pthread_mutex_unlock(&device->mutex);
    pthread_join(device->thread, NULL);
    pthread_cond_destroy(&device->changed);
    pthread_mutex_destroy(&device->mutex);
    host_data_free(&device->data);
    remote_devices_clear(&device->remote);
    for (size_t i = 0; i < device->run_count; ++i)
        free(device->runs[i].detail);
    free(device->runs);
    free(device->uuid);
    free(device->directory);
}

void device_create_holder(demo_device* device, void* unused) {
    (void)unused;
    device->holder = host_callbacks_new_holder(device);
}

/* Reports false without calling the library when holder creation yielded no handle. */
void device_wire(demo_device* device, void* supported) {
    *(bool*)supported = device->holder.ref != NULL && HOLDER.isEncryptionSupported(device->holder);
}

static double seconds_since(const struct timespec* start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start->tv_sec) + (double)(now.tv_nsec - start->tv_nsec) / 1e9;
}

static scope_run* new_run(demo_device* device, const char* round, const char* scope) {
    /* Grows the list by one slot per call. realloc may move it, so a returned run pointer stays
       valid only until the next new_run. */
    scope_run* grown = realloc(device->runs, (device->run_count + 1) * sizeof *grown);
    if (grown == NULL) abort();
    device->runs = grown;
    scope_run* run = &device->runs[device->run_count++];
    *run = (scope_run){round, scope, false, NULL, 0.0};
    return run;
}

typedef bool (*flag_sync)(libkurnosync_kref_com_kurno_sync_impl_SyncManagerHolder);

static void sync_flag_scope(demo_device* device, const char* round, const char* scope, flag_sync sync) {
    scope_run* run = new_run(device, round, scope);
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    /* A boolean scope sync leaves detail NULL. Only the passwords scope fills it. */
    run->ok = sync(device->holder);
    run->seconds = seconds_since(&start);
}

/* The passwords sync answers the scope's result: success, or the encryption error behind a
 * failure. */
static void sync_passwords(demo_device* device, const char* round) {
    scope_run* run = new_run(device, round, "passwords");
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const libkurnosync_kref_com_kurno_sync_data_synchronization_SyncScopeResult result =
        HOLDER.syncPasswords(device->holder);
    run->seconds = seconds_since(&start);
    /* With no result object, ok stays false and the run records "no result". */
    if (result.ref == NULL) {
        run->detail = host_strdup("no result");
        return;
    }
    run->ok = KURNO_SYNC.data.synchronization.SyncScopeResult.get_isSuccessful(result);
    const libkurnosync_kref_com_kurno_sync_data_synchronization_EncryptionError error =
        KURNO_SYNC.data.synchronization.SyncScopeResult.get_encryptionError(result);
    if (error.ref != NULL) run->detail = kurno_text_of(error.ref);
    kurno_release(error.ref);
    kurno_release(result.ref);
}

/* The order is fixed, and each call appends one run, so every round adds exactly four runs. */
void device_sync_all(demo_device* device, void* round) {
    sync_flag_scope(device, round, "bookmarks", HOLDER.syncBookmarks);
    sync_flag_scope(device, round, "history", HOLDER.syncHistory);
    sync_flag_scope(device, round, "tabs", HOLDER.syncTabs);
    sync_passwords(device, round);
}

/* Returns the status as host text, which the caller frees. */
static char* status_of(demo_device* device) {
    const libkurnosync_kref_com_kurno_sync_encryption_EncryptionStatusResult status =
        HOLDER.getEncryptionStatus(device->holder);
    char* name = kurno_text_of(status.ref);
    kurno_release(status.ref);
    return name;
}

/* The words stay in host memory only; they are wiped when the session ends. */
static void take_generated_words(demo_device* device, key_phrase_step* step) {
    const libkurnosync_kref_List words = HOLDER.generateWordsForKeyPhrase(device->holder);
    step->count = KURNO_SYNC.util.listSize(words);
    /* Allocates one slot more than the word count, so the array ends with a NULL. */
    step->words = calloc((size_t)step->count + 1, sizeof *step->words);
    if (step->words == NULL) abort();
    for (int i = 0; i < step->count; ++i) {
        const libkurnosync_kref_Any word = KURNO_SYNC.util.listItemAt(words, i);
        step->words[i] = kurno_text_of(word.ref);
        kurno_release(word.ref);
    }
    kurno_release(words.ref);
}

void device_enable_encryption(demo_device* device, void* argument) {
    key_phrase_step* step = argument;
    /* Generated words are written into step, so that the caller can hand the same words to the
       other device's verification. */
    if (step->words == NULL) take_generated_words(device, step);
    const libkurnosync_kref_List words = kurno_text_list((const char* const*)step->words, step->count);
    const libkurnosync_kref_com_kurno_sync_encryption_EnableEncryptionResult result =
        HOLDER.enableEncryption(device->holder, words);
    step->result = kurno_text_of(result.ref);
    kurno_release(result.ref);
    kurno_release(words.ref);
    step->status = status_of(device);
}

void device_verify_key_phrase(demo_device* device, void* argument) {
    key_phrase_step* step = argument;
    const libkurnosync_kref_List words = kurno_text_list((const char* const*)step->words, step->count);
    const libkurnosync_kref_com_kurno_sync_encryption_KeyPhraseVerificationResult result =
        HOLDER.verifyKeyPhrase(device->holder, words);
    step->result = kurno_text_of(result.ref);
    kurno_release(result.ref);
    kurno_release(words.ref);
    step->status = status_of(device);
}
