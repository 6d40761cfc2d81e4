#pragma once

// What the tests of the store's members share: a directory per test, handles the table never
// makes (byte arrays), lists of texts, and a look at the database file beside the library.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sync/capi/handle.h"
#include "sync/capi/key_objects.h"
#include "sync/capi/table_test_support.h"
#include "sync/store/db/db_password_manager.h"
#include "sync/store/sql/connection.h"

namespace com::kurno::sync::capi::test_support {

inline const auto& kDb() {
    return kData().db;
}
inline const auto& kStore() {
    return api().root.com.kurno.sync.store;
}

inline constexpr const char* kDatabaseName = "profile_sync.db";

class TemporaryDirectory {
public:
    TemporaryDirectory() {
        static std::atomic<int> counter{0};
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("kurno-capi-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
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

// A byte array handle, as only the library makes them otherwise.
inline void* newBytes(const std::string& bytes) {
    return newHandle(std::make_shared<const ByteArrayObject>(data::db::Bytes(bytes.begin(), bytes.end())));
}

// A host's list of texts.
inline void* newTextList(const std::vector<std::string>& texts) {
    const auto list = kUtil().newList();
    for (const auto& text : texts) {
        Owned element(kUtil().stringToObject(text.c_str()));
        kUtil().addToList(list, {element.ref()});
    }
    return list.ref;
}

// The first column of the first row of sql, read from the database file under its own key.
inline std::string readFromFile(const std::string& directory, const std::string& sql) {
    const std::string key = data::db::DBPasswordManager(directory).createOrDecryptKey();
    auto connection = store::sql::Connection::open(directory + "/" + kDatabaseName, key,
                                                   store::sql::ConnectionRole::Reader, 5000);
    return connection->readText(sql).value_or("<none>");
}

}  // namespace com::kurno::sync::capi::test_support
