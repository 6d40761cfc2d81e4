#pragma once

// Helpers for the store's tests: a temporary directory per test, raw access to the files.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sync/store/db/database.h"
#include "sync/store/db/db_password_manager.h"
#include "sync/store/sql/connection.h"
#include "sync/store/sql/driver_configuration.h"
#include "testing/host/scoped_logger.h"

namespace com::kurno::sync::store::testing {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        static std::atomic<int> counter{0};
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("kurno-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

using ::kurno::testing::ScopedLogger;

inline constexpr const char* kDatabaseName = "profile_sync.db";

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Starts `arguments` (the program first) as a process of its own, its standard output and error
// in `outputPath`; `closeInChild` is a descriptor the process must not keep (-1 for none).
inline pid_t startProcess(std::vector<std::string> arguments, const std::string& outputPath,
                          int closeInChild = -1) {
    std::vector<char*> argv;
    for (auto& each : arguments)
        argv.push_back(each.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (closeInChild >= 0) ::close(closeInChild);
        const int fd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// A connection straight to the database file under the directory's key, bypassing schema
// handling: for building old databases by hand and looking at what the store wrote.
inline std::unique_ptr<sql::Connection> rawConnection(const std::string& directory) {
    const std::string key = data::db::DBPasswordManager(directory).createOrDecryptKey();
    return sql::Connection::open(directory + "/" + kDatabaseName, key, sql::ConnectionRole::Writer, 5000);
}

}  // namespace com::kurno::sync::store::testing
