#ifndef KURNO_C_DEMO_LOG_H
#define KURNO_C_DEMO_LOG_H

/* The demonstration's log file: every line the sync library logs for either device, marked with
 * the device's name, so that standard output stays a short readable report. */

#include <pthread.h>
#include <stdio.h>

typedef struct {
    FILE* file;
    pthread_mutex_t mutex;
} demo_log;

/* Answers 0, or -1 when the file cannot be made. */
int demo_log_open(demo_log* log, const char* path);
void demo_log_write(demo_log* log, const char* device, const char* level, const char* message);
void demo_log_close(demo_log* log);

#endif
