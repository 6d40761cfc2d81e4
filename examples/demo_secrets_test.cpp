// A whole demonstration session with known secrets: none of them may reach the log, standard
// output or standard error (the reference server's process writes to the same standard error).
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "examples/demo/demo_session.h"
#include "testing/host/profile_seed.h"
#include "testing/stderr_capture.h"
#include "testing/stdout_capture.h"

namespace {

using kurno::demo::DemoOptions;
using kurno::demo::DemoSession;

// Words that nothing else in a session says, so that any of them showing up is the phrase.
const std::vector<std::string> kKeyPhrase{"zebra",    "volcano", "walnut", "vintage",
                                          "umbrella", "tornado", "quantum"};
// Appended to the secrets after the run, and given to the session as its token so the same text
// must not appear anywhere.
constexpr const char* kToken = "tok-5ecret-Q7vX2m";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Regenerates the seeded passwords by calling seedProfile with the same sizes and seeds (seed and
// seed + 1) that DemoSession uses for Laptop and Desktop.
std::vector<std::string> seededPasswords(const DemoOptions& options) {
    std::vector<std::string> secrets;
    const auto collect = [&](const kurno::testing::ProfileSizes& sizes, uint64_t seed) {
        for (const auto& password :
             kurno::testing::seedProfile(sizes, seed, {"any", "any"}, 1765000000000).passwords)
            secrets.push_back(password.password());
    };
    collect(options.laptopSizes, options.seed);
    collect(options.desktopSizes, options.seed + 1);
    return secrets;
}

TEST(DemoSecretsTest, NoPasswordTokenOrKeyPhraseReachesTheLogOrTheOutput) {
    // Named after the process id and cleared first, so leftovers from an earlier run do not mix
    // into this log.
    const auto directory =
        std::filesystem::temp_directory_path() / ("kurno-demo-secrets-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    DemoOptions options;
    options.directory = directory;
    options.serverProgram = KURNO_SYNC_SERVER_PROGRAM;
    options.laptopSizes = {.bookmarks = 30,
                           .folders = 4,
                           .history = 60,
                           .passwords = 12,
                           .tabs = 4,
                           .allowedPopupWebsites = 2,
                           .allowedHttpWebsites = 2};
    options.desktopSizes = {.bookmarks = 20,
                            .folders = 3,
                            .history = 40,
                            .passwords = 8,
                            .tabs = 3,
                            .allowedPopupWebsites = 2,
                            .allowedHttpWebsites = 1};
    options.token = kToken;
    options.keyPhrase = kKeyPhrase;

    std::vector<std::string> secrets = seededPasswords(options);
    int exitCode = -1;
    std::string output;
    std::string errors;
    {
        // Both captures span the session's destruction as well, so anything the server process
        // writes to standard error while shutting down is checked too.
        kurno::testing::StdoutCapture stdoutCapture;
        kurno::testing::StderrCapture stderrCapture;
        {
            DemoSession session(options, std::cout);
            exitCode = session.run();
            // Collected while the session still exists, so passwords added by the edits are
            // checked along with the seeded ones.
            for (auto* device : {&session.laptop(), &session.desktop()})
                for (const auto& password : device->data().passwords)
                    secrets.push_back(password.password());
        }
        output = stdoutCapture.text();
        errors = stderrCapture.text();
    }
    const std::string log = readFile(directory / "demo.log");
    std::cout << output;

    EXPECT_EQ(exitCode, 0) << errors;
    // The seeded sizes give 12 + 8 = 20 passwords, so more than 20 shows the devices' own
    // passwords were added.
    ASSERT_GT(secrets.size(), 20u);
    ASSERT_FALSE(log.empty());
    // The "second sync" round names appear only when the last sync step was reached.
    ASSERT_NE(output.find("second sync"), std::string::npos) << "the session ran to its end";

    // Profile id followed by every word with no separator, for example "4711zebravolcano…quantum",
    // checked as one more string.
    std::string privateKey = std::to_string(options.profileId);
    for (const auto& word : kKeyPhrase)
        privateKey += word;
    secrets.push_back(kToken);
    secrets.push_back(privateKey);
    secrets.insert(secrets.end(), kKeyPhrase.begin(), kKeyPhrase.end());
    const std::vector<std::pair<std::string, const std::string*>> texts{
        {"the log", &log}, {"standard output", &output}, {"standard error", &errors}};
    for (const auto& [name, text] : texts) {
        for (const auto& secret : secrets)
            EXPECT_EQ(text->find(secret), std::string::npos) << name << " holds a secret";
    }
    // Reached only when no ASSERT above ended the test early, so a failing run leaves its
    // directory behind.
    std::filesystem::remove_all(directory);
}

}  // namespace
