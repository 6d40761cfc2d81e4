// The C host's demonstration run whole, small, with a known token and key phrase: it must end
// with both devices equal, and no password, word of the key phrase, key or token may reach its
// output (standard output and standard error together, the server's included) or its log.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include "examples/c_demo/host_data.h"
}

extern char** environ;

// Named, so that a unity build may put it beside the C++ demonstration's test.
namespace kurno::c_demo_test {

// Words that nothing else in a session says, so that any of them showing up is the phrase.
const std::vector<std::string> kKeyPhrase{"zebra",    "volcano", "walnut", "vintage",
                                          "umbrella", "tornado", "quantum"};
constexpr const char* kToken = "tok-C-5ecret-W8pz";
constexpr uint64_t kSeed = 4242;

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Runs the program with its standard output and standard error into one pipe, to its end.
ProgramRun runProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int output[2];
    if (::pipe(output) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ProgramRun run;
    if (spawned != 0) {
        ::close(output[0]);
        run.output = "cannot start " + arguments[0];
        return run;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(output[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        run.output.append(buffer, static_cast<size_t>(count));
    }
    ::close(output[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every password the session makes: the devices' seeded ones and those their edits make.
std::vector<std::string> sessionPasswords() {
    std::vector<std::string> passwords;
    for (const uint64_t seed : {kSeed, kSeed + 1, kSeed + 100, kSeed + 101}) {
        for (uint32_t n = 0; n < 1010; ++n) {
            if (n == 40) n = 1000;
            char text[17];
            host_password_text(seed, n, text);
            passwords.emplace_back(text);
        }
    }
    return passwords;
}

TEST(CDemoTest, EndsWithTwoEqualDevicesAndShowsNoSecret) {
    const auto directory =
        std::filesystem::temp_directory_path() / ("kurno-c-demo-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::string phrase;
    for (const auto& word : kKeyPhrase)
        phrase += (phrase.empty() ? "" : " ") + word;

    const ProgramRun run =
        runProgram({KURNO_C_DEMO_PROGRAM, "--dir", directory.string(), "--history", "120", "--bookmarks",
                    "30", "--seed", std::to_string(kSeed), "--token", kToken, "--key-phrase", phrase});
    const std::string log = readFile(directory / "demo.log");
    std::cout << run.output;

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("The two devices ended equal."), std::string::npos);
    EXPECT_NE(run.output.find("Laptop turns encryption on: SUCCESS"), std::string::npos);
    EXPECT_NE(run.output.find("Desktop verifies the same key phrase: SUCCESS"), std::string::npos);
    EXPECT_NE(run.output.find("sees Desktop with"), std::string::npos) << "Laptop shows Desktop's tabs";
    EXPECT_NE(run.output.find("it syncs no settings and\n  no site lists"), std::string::npos);
    EXPECT_NE(run.output.find("Their databases and the log are in " + directory.string()), std::string::npos);
    ASSERT_FALSE(log.empty());

    std::vector<std::string> secrets = sessionPasswords();
    std::string privateKey = "4711";
    for (const auto& word : kKeyPhrase)
        privateKey += word;
    secrets.push_back(kToken);
    secrets.push_back(privateKey);
    secrets.insert(secrets.end(), kKeyPhrase.begin(), kKeyPhrase.end());
    for (const auto& [name, text] : {std::pair{"the output", &run.output}, std::pair{"the log", &log}}) {
        for (const auto& secret : secrets)
            EXPECT_EQ(text->find(secret), std::string::npos) << name << " holds a secret";
    }
    std::filesystem::remove_all(directory);
}

}  // namespace kurno::c_demo_test
