#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace com::kurno::sync::data::db {

// Where the database key lives below the database directory, and how long a new key is.
inline const std::string KEY_DIRECTORY = "/config/.cache";
inline const std::string KEY_FILE_NAME = "data.enc";
inline const std::string PATH_SEPARATOR = "/";
inline constexpr int32_t RAW_KEY_SIZE = 16;

using Bytes = std::vector<uint8_t>;

// How a file is opened; neither mode adds open(2) flags.
enum class FileMode { Default, Binary };
int32_t flags(FileMode mode);

// The outcome of protecting or unprotecting key bytes. Key bytes are stored as they are, so
// both steps answer success with the same bytes.
struct CryptSuccess {
    Bytes data;
};
struct CryptError {
    int32_t code;
};
using CryptResult = std::variant<CryptSuccess, CryptError>;
CryptResult encryptKeyData(const Bytes& data);
CryptResult decryptKeyData(const Bytes& data);

// Each byte as two lower-case hexadecimal digits.
std::string byteArrayToHexStr(const Bytes& bytes);

// The whole file, or none when it is not a regular file, cannot be opened, is empty or is read
// short. Never blocks on what sits at the path.
std::optional<Bytes> readFile(const std::string& path, FileMode mode);
// One write of the bytes into an existing file (no create, no truncation); true when all were written.
bool writeFile(const std::string& path, const Bytes& bytes, FileMode mode);
// Creates the missing directories of directoryPath (mode 0755) and then the file (mode 0600)
// when it does not exist; an existing file is left as it is.
bool createFile(const std::string& directoryPath, const std::string& filePath);
// Creates the missing directories of a "/"-separated path with mode 0755.
bool createDirectories(const std::string& directoryPath);

// Writes a new file all at once: the bytes go to a temporary file of mode 0600 in the same
// directory, which is flushed and then linked under path, so that a crash can never leave a
// partial file behind. Answers false, leaving nothing, when path already exists (another
// writer was first) or on any failure.
bool writeNewFileAtomically(const std::string& path, const Bytes& bytes);

// Removes the temporary files that writeNewFileAtomically(path, ...) leaves behind when its
// process dies before it finishes (path, "." and six letters or digits, regular files only).
// Only for a caller that no other writer of path can be at work beside: every writer holds the
// same lock. Answers how many were removed.
int removeUnfinishedFilesOf(const std::string& path);

}  // namespace com::kurno::sync::data::db
