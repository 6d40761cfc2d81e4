/*
 * Runs the sync server as a child process. demo_server_start spawns it with its standard output on
 * a pipe, waits for the line saying where it listens, and keeps the rest of that line as the base
 * address. demo_server_stop terminates the child and reaps it.
 */
#include "demo_server.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host_data.h"

extern char** environ;

static const char listening_prefix[] = "Sync server listening on ";

/* The server's first line on its standard output, within `timeout_ms`; NULL when it ended or
 * stayed silent. */
static char* read_first_line(int fd, int timeout_ms) {
    char line[512];
    size_t length = 0;
    /* One byte per read, each behind its own poll, so the timeout bounds each wait for a byte, not
       the whole line; a line longer than 511 bytes comes back cut short. */
    while (length + 1 < sizeof line) {
        struct pollfd ready = {fd, POLLIN, 0};
        const int polled = poll(&ready, 1, timeout_ms);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return NULL;
        char c = 0;
        const ssize_t count = read(fd, &c, 1);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return NULL;
        if (c == '\n') break;
        line[length++] = c;
    }
    line[length] = '\0';
    return host_strdup(line);
}

int demo_server_start(demo_server* server, const char* program, int port, const char* certificate_file,
                      int64_t profile_id, const char* token, char* error, size_t error_size) {
    server->pid = -1;
    server->base_url = NULL;
    char* key_file = host_format("%s.key", certificate_file);
    char* port_text = host_format("%d", port);
    /* The profile argument is the id and the token joined by a colon. */
    char* profile = host_format("%lld:%s", (long long)profile_id, token);
    char* arguments[] = {(char*)program, "--cert",  (char*)certificate_file,
                         "--key",        key_file,  "--make-cert",
                         "--port",       port_text, "--profile",
                         profile,        NULL};
    int output[2];
    /* Close-on-exec keeps both pipe ends out of the child, apart from the copy dup2 places on its
       standard output. */
    if (pipe2(output, O_CLOEXEC) != 0) {
        snprintf(error, error_size, "cannot make a pipe: %s", strerror(errno));
        free(key_file);
        free(port_text);
        free(profile);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const int spawned = posix_spawn(&server->pid, program, &actions, NULL, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    /* The parent closes its write end so that the read end reaches end of file once the child
       exits. */
    close(output[1]);
    /* The text holding the token is zeroed before it is freed. */
    memset(profile, 0, strlen(profile));
    free(key_file);
    free(port_text);
    free(profile);
    if (spawned != 0) {
        server->pid = -1;
        close(output[0]);
        snprintf(error, error_size, "cannot start %s: %s", program, strerror(spawned));
        return -1;
    }
    /* Making the certificate and listening take well under a second; the bound only keeps a
     * broken server from hanging the demonstration. */
    char* line = read_first_line(output[0], 60000);
    close(output[0]);
    if (line == NULL || strncmp(line, listening_prefix, sizeof listening_prefix - 1) != 0) {
        snprintf(error, error_size,
                 "the sync server did not start on port %d (see its message above; another run may hold "
                 "the port)",
                 port);
        free(line);
        demo_server_stop(server);
        return -1;
    }
    /* The base address is whatever follows the prefix on the announcing line. */
    server->base_url = host_strdup(line + sizeof listening_prefix - 1);
    free(line);
    return 0;
}

int demo_server_stop(demo_server* server) {
    free(server->base_url);
    server->base_url = NULL;
    /* No child is running, so a second stop answers 0. */
    if (server->pid <= 0) return 0;
    kill(server->pid, SIGTERM);
    int status = 0;
    while (waitpid(server->pid, &status, 0) < 0 && errno == EINTR) {}
    server->pid = -1;
    /* A death by signal answers 128 plus the signal number, so a server ended by SIGTERM (15)
       gives 143. */
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
