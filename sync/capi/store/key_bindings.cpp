/*
 * Implements the key file, database and driver-factory entries and the file helpers over ObjectRef
 * handles. Each function unwraps its handles with as<> or carriedExported, calls into data::db and
 * wraps the answer again, through carryExported for password managers, factories and drivers. The
 * driver-factory statics are one object per thread.
 */
#include "sync/capi/store/key_bindings.h"

#include <utility>

namespace com::kurno::sync::capi {
namespace {

// Unwraps a FileMode handle to the data::db mode it carries.
data::db::FileMode fileModeOf(const ObjectRef& mode) {
    return as<FileModeObject>(mode)->mode();
}

// Each handle's database opener; open and close change it, which the host serialises.
data::db::Database& databaseOf(const ObjectRef& self) {
    return const_cast<data::db::Database&>(*as<data::db::Database>(self));
}

}  // namespace

// The success object holds the given ByteArrayObject itself, which cryptSuccessData answers back.
ObjectRef newCryptSuccess(const ObjectRef& data) {
    return std::make_shared<const CryptSuccessObject>(as<ByteArrayObject>(data));
}

ObjectRef cryptSuccessData(const ObjectRef& self) {
    return as<CryptSuccessObject>(self)->data();
}

ObjectRef encryptKeyBytes(const ObjectRef& bytes) {
    return newCryptSuccess(bytes);
}

ObjectRef decryptKeyBytes(const ObjectRef& bytes) {
    return newCryptSuccess(bytes);
}

// The manager is held through carryExported and reached again with carriedExported in
// createOrDecryptKey.
ObjectRef newPasswordManager(const std::string& directory) {
    return carryExported(std::make_shared<data::db::DBPasswordManager>(directory));
}

std::string createOrDecryptKey(const ObjectRef& self) {
    return carriedExported<data::db::DBPasswordManager>(self).createOrDecryptKey();
}

ObjectRef openDatabase(const ObjectRef& self, const std::string& name, const std::string& directory) {
    return databaseOf(self).open(name, directory);
}

void closeDatabase(const ObjectRef& self) {
    databaseOf(self).close();
}

ObjectRef driverFactoryStatics() {
    // thread_local: each thread gets its own statics object, made on its first call and reused
    // after that.
    thread_local const ObjectRef statics = std::make_shared<const DriverFactoryStatics>();
    return statics;
}

ObjectRef newDriverFactory(const std::string& name, const std::string& directory) {
    // Makes the calling thread's statics object exist before the factory is made.
    driverFactoryStatics();
    return carryExported(std::make_shared<data::db::DriverFactory>(name, directory));
}

ObjectRef createDriver(const ObjectRef& self) {
    // The factory's driver is wrapped in a DriverLease before it is handed out.
    return carryExported(
        std::make_shared<DriverLease>(carriedExported<data::db::DriverFactory>(self).createDriver()));
}

std::string hexOfBytes(const ObjectRef& bytes) {
    return data::db::byteArrayToHexStr(as<ByteArrayObject>(bytes)->bytes());
}

bool createFileAt(const std::string& directory, const std::string& filePath) {
    return data::db::createFile(directory, filePath);
}

ObjectRef readFileBytes(const std::string& path, const ObjectRef& mode) {
    auto bytes = data::db::readFile(path, fileModeOf(mode));
    // A failed read answers a null reference; otherwise the bytes are moved into a new
    // ByteArrayObject.
    if (!bytes) return nullptr;
    return std::make_shared<const ByteArrayObject>(std::move(*bytes));
}

bool writeFileBytes(const std::string& path, const ObjectRef& bytes, const ObjectRef& mode) {
    return data::db::writeFile(path, as<ByteArrayObject>(bytes)->bytes(), fileModeOf(mode));
}

int32_t fileModeFlags(const ObjectRef& mode) {
    return data::db::flags(fileModeOf(mode));
}

}  // namespace com::kurno::sync::capi
