#pragma once

#include <cstdint>
#include <string>

#include "sync/capi/frame/entry_frame.h"
#include "sync/capi/store/key_objects.h"
#include "sync/capi/store/store_carriers.h"
#include "sync/store/db/database.h"

namespace com::kurno::sync::capi {

// The key file, the database opening and the driver factory as the table offers them.

ObjectRef newCryptSuccess(const ObjectRef& data);
ObjectRef cryptSuccessData(const ObjectRef& self);
// Key bytes are stored as they are: both steps answer a success holding the very same bytes.
ObjectRef encryptKeyBytes(const ObjectRef& bytes);
ObjectRef decryptKeyBytes(const ObjectRef& bytes);

ObjectRef newPasswordManager(const std::string& directory);
std::string createOrDecryptKey(const ObjectRef& self);

ObjectRef openDatabase(const ObjectRef& self, const std::string& name, const std::string& directory);
void closeDatabase(const ObjectRef& self);

ObjectRef driverFactoryStatics();
ObjectRef newDriverFactory(const std::string& name, const std::string& directory);
ObjectRef createDriver(const ObjectRef& self);

template <class Mode>
ObjectRef fileModeInstance() {
    static const ObjectRef instance = std::make_shared<const Mode>();
    return instance;
}

std::string hexOfBytes(const ObjectRef& bytes);
// The second argument is the file's whole path, the first the directories to make for it.
bool createFileAt(const std::string& directory, const std::string& filePath);
ObjectRef readFileBytes(const std::string& path, const ObjectRef& mode);
bool writeFileBytes(const std::string& path, const ObjectRef& bytes, const ObjectRef& mode);
int32_t fileModeFlags(const ObjectRef& mode);

}  // namespace com::kurno::sync::capi
