#pragma once

// What the tests of the store's members share: a directory per test, handles the table never
// makes (byte arrays), lists of texts, and a look at the database file beside the library.

#include <memory>
#include <string>
#include <vector>

#include "sync/capi/frame/handle.h"
#include "sync/capi/store/key_objects.h"
#include "sync/capi/table_test_support.h"
#include "sync/store/db/db_password_manager.h"
#include "sync/store/sql/connection.h"
#include "sync/store/store_test_support.h"

namespace com::kurno::sync::capi::test_support {

inline const auto& kDb() {
    return kData().db;
}
inline const auto& kStore() {
    return api().root.com.kurno.sync.store;
}

inline constexpr const char* kDatabaseName = "profile_sync.db";

using store::testing::TemporaryDirectory;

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
