#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What a benchmark's measured child printed on its standard output, and whether it exited with 0.
struct ChildOutput {
    std::string text;
    bool succeeded = false;
};

// Runs the program (arguments[0]) in a fresh process with its standard output caught; inChild runs
// in the child just before the program starts. Nothing when the process could not be made.
inline std::optional<ChildOutput> runChildProcess(const std::vector<std::string>& arguments,
                                                  const std::function<void()>& inChild = {}) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (inChild) inChild();
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    ChildOutput output;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.text.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    output.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return output;
}
