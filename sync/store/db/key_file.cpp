/*
 * Does the low-level file work for the key file: hex text, whole-file reads and writes that accept
 * only regular files, directory creation, and a create-only write. writeNewFileAtomically writes
 * into an mkstemp() file, flushes it and hard-links it to the final name. The name therefore
 * appears only with its full content and never replaces an existing file. removeUnfinishedFilesOf
 * deletes temporaries left by a process that died mid-write.
 */
#include "sync/store/db/key_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace com::kurno::sync::data::db {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Marks the descriptor closed before close() so the destructor does not close it twice, and
    // reports a failing close(), which the destructor would ignore; callers use it only after
    // valid().
    bool closeNow() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const Bytes& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than given, so the loop resumes at written; EINTR is retried,
        // and an error or a zero count ends with false.
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

// mkstemp() replaces these with letters and digits.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // "key" gives ".", "/key" gives "/", and "d/key" gives "d".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void syncDirectory(const std::string& directory) {
    const FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The fsync on the directory makes the new link itself durable; a directory that cannot be
    // opened is skipped silently.
    if (fd.valid()) ::fsync(fd.get());
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether name is one that mkstemp() made from fileName + kTemporarySuffix.
bool isTemporaryNameOf(const std::string& fileName, const std::string& name) {
    // With fileName "k", the name "k.a1B2c3" has length 1 + 7, starts with "k." and ends in six
    // letters or digits, so it matches; "k.tmp" fails the length test.
    if (name.size() != fileName.size() + kTemporarySuffix.size() || !name.starts_with(fileName + ".")) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(fileName.size() + 1), name.end(),
                       [](char each) { return std::isalnum(static_cast<unsigned char>(each)) != 0; });
}

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    // An unreadable directory gives an empty list, so nothing is removed.
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) return names;
    while (const dirent* entry = ::readdir(listing))
        names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

bool isRegularFile(const std::string& path) {
    struct stat status {};
    // Uses lstat, so a symbolic link with a temporary name is neither followed nor removed.
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

int32_t flags(FileMode /*mode*/) {
    return 0;
}

CryptResult encryptKeyData(const Bytes& data) {
    return CryptSuccess{data};
}
CryptResult decryptKeyData(const Bytes& data) {
    return CryptSuccess{data};
}

std::string byteArrayToHexStr(const Bytes& bytes) {
    // Lower-case digits, high nibble first: byte 0xa7 gives "a7".
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

std::optional<Bytes> readFile(const std::string& path, FileMode mode) {
    // Without blocking, and only a regular file: opening a FIFO for reading would wait for a
    // writer forever, and a device would be read without end.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags(mode)));
    if (!fd.valid()) return std::nullopt;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const auto size = static_cast<size_t>(status.st_size);
    if (size == 0) return std::nullopt;
    Bytes bytes(size);
    // A single read, and getting fewer bytes than fstat reported counts as failure; an empty file
    // gives no bytes, like a failure.
    const ssize_t count = ::read(fd.get(), bytes.data(), size);
    if (count < 0 || static_cast<size_t>(count) != size) return std::nullopt;
    return bytes;
}

bool writeFile(const std::string& path, const Bytes& bytes, FileMode mode) {
    // As readFile: a FIFO without a reader would hold the open, one with a reader would take
    // the key; only a regular file is written.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | flags(mode)));
    // The open has no O_CREAT, so only an existing file is written; one write must take all bytes,
    // and the close must succeed.
    if (!fd.valid()) return false;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const ssize_t count = ::write(fd.get(), bytes.data(), bytes.size());
    const bool closed = fd.closeNow();
    return closed && count >= 0 && static_cast<size_t>(count) == bytes.size();
}

bool createDirectories(const std::string& directoryPath) {
    std::string prefix;
    size_t start = 0;
    while (start <= directoryPath.size()) {
        // Each pass takes the component up to the next PATH_SEPARATOR or the end. A leading
        // separator gives an empty first component that adds nothing, and prefix then starts with
        // the separator.
        const size_t end = std::min(directoryPath.find(PATH_SEPARATOR, start), directoryPath.size());
        const std::string component = directoryPath.substr(start, end - start);
        if (start > 0 || !component.empty()) {
            prefix += (start > 0 ? PATH_SEPARATOR : "") + component;
        }
        if (!component.empty()) {
            struct stat status {};
            // A component that stat finds is left as it is; a missing one is made with mode 0755,
            // and EEXIST from another creator in between counts as made.
            if (::stat(prefix.c_str(), &status) != 0 && ::mkdir(prefix.c_str(), 0755) != 0 &&
                errno != EEXIST) {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

bool createFile(const std::string& directoryPath, const std::string& filePath) {
    if (!createDirectories(directoryPath)) return false;
    FileDescriptor fd(::open(filePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    return fd.valid();
}

bool writeNewFileAtomically(const std::string& path, const Bytes& bytes) {
    std::string temporary = path + std::string(kTemporarySuffix);
    // mkstemp rewrites the six X's in place, which is why temporary is a mutable copy.
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (!fd.valid()) return false;
    // The bytes are flushed to disk before the link, so the final name never points at content
    // that was not written.
    const bool written = ::fchmod(fd.get(), 0600) == 0 && writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    const bool closed = fd.closeNow();
    // link() never replaces an existing file, unlike rename(): a key another opener has just
    // written stays the key.
    const bool linked = written && closed && ::link(temporary.c_str(), path.c_str()) == 0;
    ::unlink(temporary.c_str());
    if (linked) syncDirectory(parentOf(path));
    return linked;
}

// A process killed between mkstemp() and the unlink() above leaves its temporary file, with
// whatever key bytes it had written, for good.
int removeUnfinishedFilesOf(const std::string& path) {
    const std::string directory = parentOf(path);
    const std::string fileName = fileNameOf(path);
    int removed = 0;
    for (const std::string& name : namesIn(directory)) {
        const std::string candidate = directory + "/" + name;
        if (isTemporaryNameOf(fileName, name) && isRegularFile(candidate) && ::unlink(candidate.c_str()) == 0)
            ++removed;
    }
    return removed;
}

}  // namespace com::kurno::sync::data::db
