#ifndef KURNO_C_DEMO_SERVER_H
#define KURNO_C_DEMO_SERVER_H

/* The reference sync server as a child process on loopback HTTPS, with a self-signed
 * certificate it makes at start. */

#include <stdint.h>
#include <sys/types.h>

typedef struct {
    pid_t pid;
    char* base_url; /* as the server announced it */
} demo_server;

/* Starts `program` listening on 127.0.0.1:port with its certificate at certificate_file (and its
 * key beside it), knowing one profile; answers 0 once it listens, or -1 with `error` set. */
int demo_server_start(demo_server* server, const char* program, int port, const char* certificate_file,
                      int64_t profile_id, const char* token, char* error, size_t error_size);
/* Stops the server and waits for it; answers its exit status (0 for a clean stop). */
int demo_server_stop(demo_server* server);

#endif
