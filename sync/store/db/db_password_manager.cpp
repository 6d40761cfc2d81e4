/*
 * Turns the key file under the database directory into the key text for SQLite, and makes a new
 * key when no file is there. createOrDecryptKey picks readKey or createKey by whether the path
 * exists. Both return the raw bytes as upper-case hexadecimal, so 16 bytes become 32 digits. Every
 * failure goes through fail, which logs an ERROR line and throws DatabaseKeyException.
 * keyFileState judges the file from stat alone, so a caller can decide what to do before a key is
 * read or made.
 */
#include "sync/store/db/db_password_manager.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "sync/client/log.h"
#include "sync/store/db/key_file.h"

namespace com::kurno::sync::data::db {

namespace {

std::string toUpper(std::string text) {
    for (char& each : text)
        each = static_cast<char>(std::toupper(static_cast<unsigned char>(each)));
    return text;
}

const Bytes& dataOf(const CryptResult& result) {
    // Any result other than CryptSuccess throws here without the ERROR log line that fail writes.
    if (const auto* success = std::get_if<CryptSuccess>(&result)) return success->data;
    throw DatabaseKeyException("The database key could not be prepared");
}

bool fillRandom(Bytes& bytes) {
    size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may fill fewer bytes than asked, so the loop resumes at filled; an interrupted
        // call is retried, and any other error or a zero count gives up.
        const ssize_t count = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        filled += static_cast<size_t>(count);
    }
    return true;
}

}  // namespace

std::string DBPasswordManager::keyDirectoryPath() const {
    return directory_ + KEY_DIRECTORY;
}

std::string DBPasswordManager::keyFilePath() const {
    return keyDirectoryPath() + PATH_SEPARATOR + KEY_FILE_NAME;
}

KeyFileState DBPasswordManager::keyFileState() const {
    struct stat status {};
    if (::stat(keyFilePath().c_str(), &status) != 0) {
        // Only a path that does not exist, or that runs through a non-directory, counts as
        // Missing; other stat errors such as EACCES make it Unusable.
        return errno == ENOENT || errno == ENOTDIR ? KeyFileState::Missing : KeyFileState::Unusable;
    }
    if (!S_ISREG(status.st_mode)) return KeyFileState::Unusable;
    return status.st_size == RAW_KEY_SIZE ? KeyFileState::Intact : KeyFileState::Damaged;
}

std::string DBPasswordManager::createOrDecryptKey() const {
    const std::string path = keyFilePath();
    // Only existence is tested here; readKey then rejects a file of the wrong size.
    if (::access(path.c_str(), F_OK) == 0) return readKey(path);
    return createKey(path);
}

std::string DBPasswordManager::readKey(const std::string& path) const {
    const auto bytes = readFile(path, FileMode::Binary);
    if (!bytes) fail("An error occurred while reading the key from the file");
    if (bytes->size() != static_cast<size_t>(RAW_KEY_SIZE))
        fail("The key file does not hold a key of 16 bytes");
    return toUpper(byteArrayToHexStr(dataOf(decryptKeyData(*bytes))));
}

std::string DBPasswordManager::createKey(const std::string& path) const {
    Bytes key(RAW_KEY_SIZE);
    if (!fillRandom(key)) fail("An error occurred while creating the key");
    if (!createDirectories(keyDirectoryPath())) fail("An error occurred while creating the file for the key");
    if (!writeNewFileAtomically(path, dataOf(encryptKeyData(key)))) {
        // Another opener may have written its key in the meantime: that one is the key.
        if (::access(path.c_str(), F_OK) == 0) return readKey(path);
        fail("An error occurred while writing the key to the file");
    }
    return toUpper(byteArrayToHexStr(key));
}

void DBPasswordManager::fail(const std::string& message) {
    client::logError(message);
    throw DatabaseKeyException(message);
}

}  // namespace com::kurno::sync::data::db
