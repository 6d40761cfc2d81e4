/*
 * Writes the shared log file, one mutex-guarded line per message from either device's thread.
 */
#include "demo_log.h"

#include <time.h>

int demo_log_open(demo_log* log, const char* path) {
    log->file = fopen(path, "w");
    if (log->file == NULL) return -1;
    pthread_mutex_init(&log->mutex, NULL);
    return 0;
}

void demo_log_write(demo_log* log, const char* device, const char* level, const char* message) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm utc;
    gmtime_r(&now.tv_sec, &utc);
    pthread_mutex_lock(&log->mutex);
    /* Each line has the UTC time to the millisecond, then the device and level padded to seven
       characters, then the message. */
    fprintf(log->file, "%02d:%02d:%02d.%03ld %-7s %-7s %s\n", utc.tm_hour, utc.tm_min, utc.tm_sec,
            now.tv_nsec / 1000000, device, level, message);
    pthread_mutex_unlock(&log->mutex);
}

void demo_log_close(demo_log* log) {
    fclose(log->file);
    pthread_mutex_destroy(&log->mutex);
}
