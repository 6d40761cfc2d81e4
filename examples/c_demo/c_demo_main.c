/* The demonstration as a C host: two devices of one browser profile, each a SyncManagerHolder
 * on its own thread, synced end to end through the reference sync server on loopback HTTPS.
 *   kurno_c_demo [--dir DIR] [--history N] [--bookmarks N] [--seed N]
 * It uses the sync library only through the table of its one exported function, loaded with
 * dlopen. Exits with 0 when both devices end equal and every sync succeeded, 1 when not, 2 when
 * it cannot run. It never prints a password, the key phrase, a key or the token. */
#include <errno.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "demo_device.h"
#include "demo_edits.h"
#include "demo_log.h"
#include "demo_report.h"
#include "demo_server.h"
#include "host_cipher.h"
#include "host_data.h"
#include "kurno_table.h"

/* step_count is the total printed in each "[i/8]" progress line and matches the eight step_begin
   calls in main; max_steps only sizes the steps array in demo_clock. */
enum { step_count = 8, max_steps = 16 };

/* Filled by parse. A NULL directory makes main create a fresh temporary directory, a NULL token
   makes main draw a random one, and a NULL key_phrase has Laptop's holder generate the words. */
typedef struct {
    const char* directory;
    uint64_t seed;
    size_t history;
    size_t bookmarks;
    /* For tests only: a known token and key phrase, so that a test can look for them. */
    const char* token;
    const char* key_phrase;
} demo_options;

typedef struct {
    const char* title;
    double seconds;
} step_time;

/* Times one step at a time. step_begin stores the title in slot step_count_done and restarts
   started; step_end stores the elapsed time in that same slot and only then advances the count.
   Calls must therefore alternate begin, end. */
typedef struct {
    step_time steps[max_steps];
    int step_count_done;
    struct timespec started;
} demo_clock;

/* Exits with 2, which is main's "cannot run" code, so a bad command line never reaches the sync
   steps. */
static void usage(const char* problem) {
    fprintf(stderr,
            "%s\nusage: kurno_c_demo [--dir DIR] [--history N] [--bookmarks N] [--seed N]"
            " [--token TEXT] [--key-phrase \"SEVEN WORDS\"]\n",
            problem);
    exit(2);
}

/* Accepts only a complete decimal number. errno catches overflow (ERANGE), end == text catches
   text with no digits, and *end catches trailing characters, so "12x" and "" both exit with 2. */
static unsigned long long number_of(const char* flag, const char* text) {
    char* end = NULL;
    errno = 0;
    const unsigned long long value = strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') {
        fprintf(stderr, "%s takes a number\n", flag);
        exit(2);
    }
    return value;
}

/* Each flag reads the next argument as its value, so options always come in pairs. Without flags
   the demo seeds 400 bookmarks and 3000 history entries into Laptop. */
static demo_options parse(int argc, char** argv) {
    demo_options options = {NULL, 20261215, 3000, 400, NULL, NULL};
    for (int i = 1; i < argc; ++i) {
        const char* flag = argv[i];
        /* A flag in last position has no value. When it is "--help", only the usage text is
           printed, after a blank line. */
        if (i + 1 >= argc) usage(strcmp(flag, "--help") == 0 ? "" : "every option takes a value");
        const char* value = argv[++i];
        if (strcmp(flag, "--dir") == 0)
            options.directory = value;
        else if (strcmp(flag, "--history") == 0)
            options.history = (size_t)number_of(flag, value);
        else if (strcmp(flag, "--bookmarks") == 0)
            options.bookmarks = (size_t)number_of(flag, value);
        else if (strcmp(flag, "--seed") == 0)
            options.seed = number_of(flag, value);
        else if (strcmp(flag, "--token") == 0)
            options.token = value;
        else if (strcmp(flag, "--key-phrase") == 0)
            options.key_phrase = value;
        else
            usage("unknown option");
    }
    return options;
}

/* The clock starts after the progress line is flushed, so printing is not counted in the step's
   time. */
static void step_begin(demo_clock* clock_, const char* title) {
    clock_->steps[clock_->step_count_done].title = title;
    printf("[%d/%d] %s\n", clock_->step_count_done + 1, step_count, title);
    fflush(stdout);
    clock_gettime(CLOCK_MONOTONIC, &clock_->started);
}

static void step_end(demo_clock* clock_) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    /* The nanosecond difference may be negative, and the sum still comes out right: started {1 s,
       900000000 ns} and now {3 s, 100000000 ns} give 2 + (-0.8) = 1.2 s. */
    const double seconds =
        (double)(now.tv_sec - clock_->started.tv_sec) + (double)(now.tv_nsec - clock_->started.tv_nsec) / 1e9;
    clock_->steps[clock_->step_count_done++].seconds = seconds;
    printf("      done in %.0f ms\n", seconds * 1000.0);
    fflush(stdout);
}

/* Makes a 32-character lowercase hex token from 16 bytes of /dev/urandom and aborts if it cannot
   read them. Each snprintf writes two digits plus a NUL that the next pair overwrites; the last
   NUL ends the string. */
static char* random_token(void) {
    unsigned char bytes[16];
    FILE* source = fopen("/dev/urandom", "rb");
    if (source == NULL || fread(bytes, 1, sizeof bytes, source) != sizeof bytes) abort();
    fclose(source);
    char* token = malloc(2 * sizeof bytes + 1);
    if (token == NULL) abort();
    for (size_t i = 0; i < sizeof bytes; ++i)
        snprintf(token + 2 * i, 3, "%02x", bytes[i]);
    return token;
}

/* The words of a given key phrase, split at spaces (the text stays the caller's). */
static char** split_words(const char* text, int* count) {
    char* copy = host_strdup(text);
    /* Text of n characters holds at most (n + 1) / 2 space-separated words ("a b c": 5 characters,
       3 words, 6 slots). calloc also leaves at least one NULL slot after the last word. Runs of
       spaces yield no empty words. */
    char** words = calloc(strlen(text) + 1, sizeof *words);
    if (words == NULL) abort();
    *count = 0;
    char* state = NULL;
    for (char* word = strtok_r(copy, " ", &state); word != NULL; word = strtok_r(NULL, " ", &state))
        words[(*count)++] = host_strdup(word);
    free(copy);
    return words;
}

/* Each word is zeroed before it is freed, so the key phrase does not stay readable in freed heap
   memory. */
static void wipe_words(char** words, int count) {
    for (int i = 0; i < count; ++i) {
        memset(words[i], 0, strlen(words[i]));
        free(words[i]);
    }
    free(words);
}

typedef struct {
    host_sizes sizes;
    uint64_t seed;
} seed_work;

/* Runs on the device's own thread. The random generator is seeded from work->seed, so the
   generated data repeats for a given seed. The timestamp is wall-clock milliseconds, e.g. 5 s and
   250000000 ns give 5250. */
static void seed_device(demo_device* device, void* argument) {
    const seed_work* work = argument;
    host_random random;
    host_random_init(&random, work->seed);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char* root = kurno_take_text(KURNO_SYNC.data.get_ROOT_FOLDER_UUID());
    char* bar = kurno_take_text(KURNO_SYNC.data.get_DESKTOP_BOOKMARKS_BAR_UUID());
    host_data_seed(&device->data, &random, &work->sizes, root, bar, device->uuid, device->name,
                   (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000);
    free(root);
    free(bar);
}

/* Remembers how many runs existed before posting, so that only the runs this round appended are
   printed. They are read after device_wait, when the worker thread has finished appending. The
   round name travels as the work argument. */
static void sync_round(demo_device* device, const char* round) {
    const size_t first = device->run_count;
    device_post(device, device_sync_all, (void*)round);
    device_wait(device);
    printf("      %s:", device->name);
    for (size_t i = first; i < device->run_count; ++i)
        printf(" %s %s (%.0f ms)%s", device->runs[i].scope, device->runs[i].ok ? "OK" : "FAILED",
               device->runs[i].seconds * 1000.0, i + 1 < device->run_count ? "," : "\n");
    fflush(stdout);
}

/* A device that never ran a sync counts as not OK. */
static bool every_run_ok(const demo_device* device) {
    for (size_t i = 0; i < device->run_count; ++i)
        if (!device->runs[i].ok) return false;
    return device->run_count > 0;
}

/* edits lives on main's stack and the device thread fills its lines. main reads them only after
   device_wait returns. */
static void edit_device(demo_device* device, uint64_t seed) {
    demo_edits edits = {seed, NULL, 0};
    device_post(device, device_edit, &edits);
    device_wait(device);
    for (size_t i = 0; i < edits.line_count; ++i)
        printf("      %s %s\n", device->name, edits.lines[i]);
    demo_edits_free(&edits);
}

/* With no given phrase, enable.words stays NULL and Laptop's holder generates the words into
   enable. Desktop then verifies those same words. Returns true only when both results are exactly
   "SUCCESS". */
static bool turn_on_encryption(demo_device* laptop, demo_device* desktop, const demo_options* options) {
    key_phrase_step enable = {NULL, 0, NULL, NULL};
    if (options->key_phrase != NULL) enable.words = split_words(options->key_phrase, &enable.count);
    /* This is decided before posting, because device_enable_encryption fills enable.words when it
       was NULL. */
    const bool generated = enable.words == NULL;
    device_post(laptop, device_enable_encryption, &enable);
    device_wait(laptop);
    printf("      a key phrase of %d words %s (it is not shown)\n", enable.count,
           generated ? "was generated by Laptop's holder" : "was given");
    /* verify borrows enable's word array without copying it, so wipe_words frees the words only
       once, below. */
    key_phrase_step verify = {enable.words, enable.count, NULL, NULL};
    device_post(desktop, device_verify_key_phrase, &verify);
    device_wait(desktop);
    printf("      Laptop turns encryption on: %s\n", enable.result);
    printf("      Desktop verifies the same key phrase: %s\n", verify.result);
    printf("      encryption status: Laptop %s, Desktop %s\n", enable.status, verify.status);
    printf(
        "      the server begins the passwords anew under the key: at its next passwords sync each device\n"
        "      finds its offset stale and the engine syncs them completely again (it writes that\n"
        "      failure's stack trace to standard error)\n");
    /* Either result may be NULL when the library returned no object, so each is checked before
       strcmp. */
    const bool ok = enable.result != NULL && strcmp(enable.result, "SUCCESS") == 0 && verify.result != NULL &&
                    strcmp(verify.result, "SUCCESS") == 0;
    wipe_words(enable.words, enable.count);
    free(enable.result);
    free(enable.status);
    free(verify.result);
    free(verify.status);
    return ok;
}

/* A given directory is created with mode 0700 or reused if it already exists, then resolved to an
   absolute path. Otherwise a unique directory is made under $TMPDIR or /tmp. The result is heap
   memory that the caller frees; NULL means failure. */
static char* make_directory(const char* wanted) {
    if (wanted != NULL) {
        if (mkdir(wanted, 0700) != 0 && errno != EEXIST) return NULL;
        return realpath(wanted, NULL);
    }
    const char* temporary = getenv("TMPDIR");
    char* pattern = host_format("%s/kurno-c-demo-XXXXXX", temporary != NULL ? temporary : "/tmp");
    if (mkdtemp(pattern) == NULL) {
        free(pattern);
        return NULL;
    }
    return pattern;
}

static void print_timings(const demo_clock* clock_) {
    printf("Timings\n");
    double total = 0.0;
    for (int i = 0; i < clock_->step_count_done; ++i) {
        printf("  %-76s %8.0f ms\n", clock_->steps[i].title, clock_->steps[i].seconds * 1000.0);
        total += clock_->steps[i].seconds;
    }
    printf("  %-76s %8.0f ms\n", "total", total * 1000.0);
}

int main(int argc, char** argv) {
    const demo_options options = parse(argc, argv);
    /* Both devices and the server get the same profile id, which makes them two devices of one
       profile. */
    const int64_t profile_id = 4711;
    char error[512];
    char* directory = make_directory(options.directory);
    if (directory == NULL) {
        fprintf(stderr, "kurno_c_demo: cannot make the directory for the databases\n");
        return 2;
    }
    if (!kurno_table_load(KURNO_DEMO_LIBRARY, error, sizeof error)) {
        fprintf(stderr, "kurno_c_demo: %s\n", error);
        free(directory);
        return 2;
    }
    char* log_path = host_format("%s/demo.log", directory);
    demo_log log;
    host_cipher cipher;
    if (demo_log_open(&log, log_path) != 0 || host_cipher_init(&cipher) != 0) {
        fprintf(stderr, "kurno_c_demo: cannot open %s or start libsodium\n", log_path);
        return 2;
    }
    /* The token is copied either way, so that the wipe and free at the end treat both sources
       alike. */
    char* token = options.token != NULL ? host_strdup(options.token) : random_token();

    printf(
        "Kurno sync from a C host: two devices of one profile, each a SyncManagerHolder on its own thread\n"
        "  databases and log: %s\n"
        "  The desktop holder syncs bookmarks, history, open tabs and passwords; it syncs no settings and\n"
        "  no site lists (pop-ups, plain HTTP): its settings provider declares every setting "
        "unsupported.\n\n",
        directory);
    demo_clock clock_ = {0};
    demo_server server = {-1, NULL};
    step_begin(&clock_, "Starting the reference sync server (its own process, HTTPS on 127.0.0.1)");
    if (demo_server_start(&server, KURNO_SYNC_SERVER_PROGRAM, KURNO_DEMO_SERVER_PORT, KURNO_DEMO_CERTIFICATE,
                          profile_id, token, error, sizeof error) != 0) {
        fprintf(stderr, "kurno_c_demo: %s\n", error);
        return 2;
    }
    printf("      listening on %s; the library was built to trust its certificate only there\n",
           server.base_url);
    step_end(&clock_);

    demo_device laptop;
    demo_device desktop;
    /* Device uuids are built from the seed, so reruns with one seed reuse the same ids.
       device_stop frees the uuid and directory strings made here. */
    device_start(&laptop, "Laptop", host_format("laptop-%llu", (unsigned long long)options.seed),
                 host_format("%s/Laptop", directory), profile_id, token, &cipher, &log);
    device_start(&desktop, "Desktop", host_format("desktop-%llu", (unsigned long long)options.seed),
                 host_format("%s/Desktop", directory), profile_id, token, &cipher, &log);
    /* The device directories are created before any holder exists. Failures are ignored, for
       example when the directory already exists. */
    mkdir(laptop.directory, 0700);
    mkdir(desktop.directory, 0700);

    step_begin(&clock_, "Seeding both browsers, each on its own thread");
    /* Laptop gets the full sizes and Desktop half of them, each with its own seed so the two data
       sets differ. With 400 bookmarks: {40, 400, ...} versus {20, 200, ...}. */
    seed_work laptop_seed = {{options.bookmarks / 10, options.bookmarks, options.history, 30, 10},
                             options.seed};
    seed_work desktop_seed = {{options.bookmarks / 20, options.bookmarks / 2, options.history / 2, 15, 6},
                              options.seed + 1};
    /* Both jobs are posted before either wait, so the two devices seed in parallel. */
    device_post(&laptop, seed_device, &laptop_seed);
    device_post(&desktop, seed_device, &desktop_seed);
    device_wait(&laptop);
    device_wait(&desktop);
    /* Visits Laptop, then Desktop, then stops on NULL. */
    for (const demo_device* device = &laptop; device != NULL; device = device == &laptop ? &desktop : NULL)
        printf("      %s: %zu bookmarks and folders, %zu history entries, %zu passwords, %zu open tabs\n",
               device->name, device->data.bookmarks.count, device->data.history.count,
               device->data.passwords.count, device->data.tabs.count);
    step_end(&clock_);

    step_begin(&clock_, "Creating the holders; the first call wires each engine over a new encrypted store");
    bool laptop_ready = false;
    bool desktop_ready = false;
    /* device_post blocks until the device's previous job ends, so on each device wiring always
       follows holder creation, while the other device keeps working in parallel. */
    device_post(&laptop, device_create_holder, NULL);
    device_post(&desktop, device_create_holder, NULL);
    device_post(&laptop, device_wire, &laptop_ready);
    device_post(&desktop, device_wire, &desktop_ready);
    device_wait(&laptop);
    device_wait(&desktop);
    printf("      encryption supported: Laptop %s, Desktop %s\n", laptop_ready ? "yes" : "no",
           desktop_ready ? "yes" : "no");
    step_end(&clock_);

    /* Laptop uploads first. Desktop then receives Laptop's data and uploads its own, and Laptop's
       second run takes Desktop's. */
    step_begin(&clock_, "First sync: Laptop, Desktop, then Laptop again to take Desktop's data");
    sync_round(&laptop, "first sync");
    sync_round(&desktop, "first sync");
    sync_round(&laptop, "first sync, again");
    step_end(&clock_);

    step_begin(&clock_, "Turning on end-to-end encryption of passwords");
    /* When either holder lacks encryption support, turn_on_encryption is skipped and encrypted
       stays false, which alone makes the exit code 1. */
    const bool encrypted = laptop_ready && desktop_ready && turn_on_encryption(&laptop, &desktop, &options);
    step_end(&clock_);

    step_begin(&clock_, "Changing data on both devices and telling each holder");
    edit_device(&laptop, options.seed + 100);
    edit_device(&desktop, options.seed + 101);
    step_end(&clock_);

    step_begin(&clock_, "Second sync: Laptop, Desktop, Laptop");
    sync_round(&laptop, "second sync");
    sync_round(&desktop, "second sync");
    sync_round(&laptop, "second sync, again");
    step_end(&clock_);

    step_begin(&clock_, "Stopping the server");
    demo_server_stop(&server);
    step_end(&clock_);

    printf("\n");
    report_device(stdout, &laptop, &desktop);
    printf("\n");
    report_device(stdout, &desktop, &laptop);
    printf("\n");
    print_timings(&clock_);
    printf("\n");
    const bool equal = report_comparison(stdout, &laptop, &desktop);
    /* Exit 0 needs the devices equal, encryption turned on, and every recorded sync run OK on both
       devices. */
    const bool synced = encrypted && every_run_ok(&laptop) && every_run_ok(&desktop);
    printf("\n%s\nTheir databases and the log are in %s\n",
           equal && synced ? "The two devices ended equal."
           : equal         ? "The two devices ended equal, but some operations failed."
                           : "The two devices did NOT end equal.",
           directory);

    device_stop(&laptop);
    device_stop(&desktop);
    /* The token is zeroed before it is freed, like the key phrase words. */
    memset(token, 0, strlen(token));
    free(token);
    host_cipher_destroy(&cipher);
    demo_log_close(&log);
    free(log_path);
    free(directory);
    /* Unloaded last, because device_stop still calls into the library to release each holder. */
    kurno_table_unload();
    return equal && synced ? 0 : 1;
}
