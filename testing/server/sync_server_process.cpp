/*
 * Starts kurno_sync_server as a child with posix_spawn, telling it to write a fresh certificate
 * and key into the options' directory. It then reads the child's standard output through a pipe up
 * to the first line, which must be the listening line that holds the base URL. stop sends SIGTERM,
 * reaps the child and keeps its exit status. A failure after the spawn calls stop before
 * rethrowing, so the child is not left running. Pipe closes its descriptors when it goes out of
 * scope.
 */
#include "testing/server/sync_server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

// Passed to posix_spawn, so the child gets the parent's environment.
extern char** environ;

namespace kurno::testing::server {

namespace {

constexpr std::string_view kListeningPrefix = "Sync server listening on ";

std::runtime_error failure(const std::string& what) {
    return std::runtime_error("sync server process: " + what);
}

class Pipe {
public:
    Pipe() {
        // With O_CLOEXEC, the child holds neither original end, only the copy that dup2 makes its
        // standard output.
        if (::pipe2(fds_, O_CLOEXEC) != 0) throw failure(std::string("pipe: ") + std::strerror(errno));
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeRead() { closeOne(fds_[0]); }
    void closeWrite() { closeOne(fds_[1]); }

private:
    static void closeOne(int& fd) {
        if (fd >= 0) ::close(fd);
        // Setting -1 makes a later close, such as the destructor's after closeWrite, do nothing.
        fd = -1;
    }
    int fds_[2]{-1, -1};
};

}  // namespace

SyncServerProcess::SyncServerProcess(const SyncServerProcessOptions& options)
    : certificateFile_(options.directory / "server-cert.pem") {
    std::filesystem::create_directories(options.directory);
    // The strings must outlive argv, which points into them. argv[0] is also the path spawned;
    // posix_spawn does not search PATH.
    std::vector<std::string> arguments{options.program.string(),
                                       "--cert",
                                       certificateFile_.string(),
                                       "--key",
                                       (options.directory / "server-key.pem").string(),
                                       "--make-cert",
                                       "--page-size",
                                       std::to_string(options.pageSize)};
    for (const auto& [id, token] : options.profiles) {
        arguments.push_back("--profile");
        arguments.push_back(std::to_string(id) + ":" + token);
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    Pipe output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to the pipe; standard error is inherited.
    posix_spawn_file_actions_adddup2(&actions, output.writeEnd(), STDOUT_FILENO);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno.
    if (spawned != 0) {
        pid_ = -1;
        throw failure("cannot start " + options.program.string() + ": " + std::strerror(spawned));
    }
    // Once the parent's write end is closed, the child's exit gives end of file instead of
    // blocking until the timeout.
    output.closeWrite();
    try {
        const std::string line = readListeningLine(output.readEnd(), options.startTimeout);
        baseUrl_ = line.substr(kListeningPrefix.size());
    } catch (...) {
        stop();
        throw;
    }
}

SyncServerProcess::~SyncServerProcess() {
    stop();
}

int SyncServerProcess::stop() {
    if (pid_ <= 0) return exitStatus_;
    ::kill(pid_, SIGTERM);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
    // A child killed by a signal reports 128 plus its number, so SIGKILL (9) gives 137.
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitStatus_;
}

// Reads one byte at a time up to the newline. The poll timeout is recomputed from a fixed
// deadline, so interrupted or empty polls cannot stretch the wait.
std::string SyncServerProcess::readListeningLine(int fd, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw failure("did not start listening in time");
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        // A poll that timed out loops back to the deadline check, which throws.
        if (polled <= 0) continue;
        char c = 0;
        const ssize_t count = ::read(fd, &c, 1);
        if (count < 0 && errno == EINTR) continue;
        // End of file means the child exited or closed its output before printing the line.
        if (count <= 0) throw failure("ended before it listened (see its standard error)");
        if (c == '\n') break;
        line += c;
    }
    // rfind at position 0 tests whether the line starts with the prefix.
    if (line.rfind(kListeningPrefix, 0) != 0) throw failure("unexpected first line: " + line);
    return line;
}

}  // namespace kurno::testing::server
