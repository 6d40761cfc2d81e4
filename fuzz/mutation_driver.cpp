// The fuzz targets' own driver for compilers without libFuzzer (GCC): runs every input of the
// given corpus files and folders, then a fixed number of seeded mutations of them. Same seed,
// same inputs. An input that breaks a promise is written to crash-input before the process dies.
//   <target> [-runs=N] [-seed=S] [-max_len=N] [-dict=FILE] FILE_OR_FOLDER...

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Supplied by the fuzz target linked with this driver; each call runs one input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Weak, so its address is null when no sanitizer runtime is linked, which main checks before
// calling it.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using Bytes = std::vector<uint8_t>;

// The input being run, for the handlers that save it when the process dies.
const Bytes* current = nullptr;

// Called from a sanitizer death callback or a signal handler, so it uses only open, write and
// close. It overwrites crash-input in the working folder and clears current, so a second handler
// in the same death writes nothing more.
void saveCurrent() {
    if (current == nullptr) return;
    const int file = ::open("crash-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return;
    ssize_t ignored = ::write(file, current->data(), current->size());
    (void)ignored;
    ::close(file);
    current = nullptr;
}

// Restoring the default action and raising again lets the process still die from the same signal
// after the input is saved.
void onSignal(int signal) {
    saveCurrent();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// A path that cannot be opened gives an empty input rather than an error.
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A libFuzzer dictionary: one quoted token a line, with \\, \" and \xNN escapes.
std::vector<Bytes> readDictionary(const std::filesystem::path& path) {
    std::vector<Bytes> tokens;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        // Skips empty lines, # comment lines, and lines without two quotes; with a single quote,
        // rfind finds the same one, so close equals open.
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        Bytes token;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close) {
                // \xNN needs both hex digits before the closing quote; with fewer, the else branch
                // keeps the x itself. For "a\x41b" the token is a, A, b.
                if (line[i + 1] == 'x' && i + 3 < close) {
                    token.push_back(static_cast<uint8_t>(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
                    i += 3;
                } else {
                    token.push_back(static_cast<uint8_t>(line[++i]));
                }
            } else {
                token.push_back(static_cast<uint8_t>(line[i]));
            }
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Every choice comes from one mt19937_64 seeded once, so the same seed, corpus and dictionary give
// the same sequence of inputs.
class Mutator {
public:
    Mutator(uint64_t seed, size_t maxLength, std::vector<Bytes> tokens)
        : random_(seed), maxLength_(maxLength), tokens_(std::move(tokens)) {}

    // The corpus must not be empty; main adds an empty input when it is. Each result applies one
    // to four edits to a copy of one corpus entry, then is cut to maxLength.
    Bytes mutate(const std::vector<Bytes>& corpus) {
        Bytes input = corpus[below(corpus.size())];
        const size_t rounds = 1 + below(4);
        for (size_t round = 0; round < rounds; ++round)
            mutateOnce(input, corpus);
        if (input.size() > maxLength_) input.resize(maxLength_);
        return input;
    }

private:
    size_t below(size_t bound) { return bound == 0 ? 0 : random_() % bound; }

    void mutateOnce(Bytes& input, const std::vector<Bytes>& corpus) {
        // The position may equal the size, so insertions can also append at the end.
        const size_t at = below(input.size() + 1);
        switch (below(7)) {
            case 0:  // flip a bit
                if (!input.empty()) input[below(input.size())] ^= static_cast<uint8_t>(1u << below(8));
                break;
            case 1:  // a random byte
                input.insert(input.begin() + static_cast<ptrdiff_t>(at), static_cast<uint8_t>(below(256)));
                break;
            case 2:  // drop a run
                // Drops up to 15 bytes from the position, stopping at the end; at the end itself
                // nothing is dropped.
                input.erase(input.begin() + static_cast<ptrdiff_t>(at),
                            input.begin() + static_cast<ptrdiff_t>(std::min(input.size(), at + below(16))));
                break;
            case 3: {  // repeat a run
                // The run is clamped to what follows the position, so at the end it is empty.
                const size_t length = std::min(input.size() - at, below(32));
                const Bytes run(input.begin() + static_cast<ptrdiff_t>(at),
                                input.begin() + static_cast<ptrdiff_t>(at + length));
                input.insert(input.begin() + static_cast<ptrdiff_t>(at), run.begin(), run.end());
                break;
            }
            case 4: {  // splice in a piece of another input
                const Bytes& other = corpus[below(corpus.size())];
                // from may equal the other input's size, which splices in nothing.
                const size_t from = below(other.size() + 1);
                const size_t length = std::min(other.size() - from, below(64));
                input.insert(input.begin() + static_cast<ptrdiff_t>(at),
                             other.begin() + static_cast<ptrdiff_t>(from),
                             other.begin() + static_cast<ptrdiff_t>(from + length));
                break;
            }
            default:  // a dictionary token
                if (!tokens_.empty()) {
                    const Bytes& token = tokens_[below(tokens_.size())];
                    input.insert(input.begin() + static_cast<ptrdiff_t>(at), token.begin(), token.end());
                }
                break;
        }
    }

    std::mt19937_64 random_;
    size_t maxLength_;
    std::vector<Bytes> tokens_;
};

// current points at the input only while it runs, so a death during the call saves exactly this
// input.
void runOne(const Bytes& input) {
    current = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    current = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t runs = 0;
    uint64_t seed = 1;
    size_t maxLength = 4096;
    std::vector<Bytes> corpus;
    std::vector<Bytes> tokens;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // rfind with position 0 tests for a prefix.
        if (argument.rfind("-runs=", 0) == 0) {
            runs = std::strtoull(argument.c_str() + 6, nullptr, 10);
        } else if (argument.rfind("-seed=", 0) == 0) {
            seed = std::strtoull(argument.c_str() + 6, nullptr, 10);
        } else if (argument.rfind("-max_len=", 0) == 0) {
            // max_len limits only mutated inputs; corpus inputs run at full length, and 0 makes
            // every mutation empty.
            maxLength = std::strtoull(argument.c_str() + 9, nullptr, 10);
        } else if (argument.rfind("-dict=", 0) == 0) {
            tokens = readDictionary(argument.substr(6));
        } else if (argument.rfind("-", 0) == 0) {
            std::fprintf(stderr, "ignoring %s\n", argument.c_str());
        } else if (std::filesystem::is_directory(argument)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(argument))
                files.push_back(entry.path());
            // Sorting the folder's entries keeps the run order, and so the mutations, the same
            // from run to run.
            std::sort(files.begin(), files.end());
            for (const auto& file : files)
                corpus.push_back(readFile(file));
        } else {
            corpus.push_back(readFile(argument));
        }
    }
    if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(saveCurrent);
    ::signal(SIGABRT, onSignal);
    ::signal(SIGSEGV, onSignal);
    const size_t corpusInputs = corpus.size();
    for (const Bytes& input : corpus)
        runOne(input);
    if (corpus.empty()) corpus.emplace_back();
    Mutator mutator(seed, maxLength, std::move(tokens));
    for (uint64_t run = 0; run < runs; ++run)
        runOne(mutator.mutate(corpus));
    // The total is the corpus inputs plus the mutations; with no -runs it is just the corpus.
    std::printf("Done %llu runs (%zu corpus inputs, %llu mutations, seed %llu)\n",
                static_cast<unsigned long long>(corpusInputs + runs), corpusInputs,
                static_cast<unsigned long long>(runs), static_cast<unsigned long long>(seed));
    return 0;
}
