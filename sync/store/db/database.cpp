#include "sync/store/db/database.h"

#include "sync/store/db/driver_factory.h"

namespace com::kurno::sync::data::db {

// Opens a database as follows. Any database already open here is closed first. A driver is built
// for name and directory and then opened. If that open throws, the half-opened driver is closed
// and the exception rethrown, leaving both members empty. Only after a successful open do driver_
// and database_ take the new objects.
std::shared_ptr<store::SyncDatabase> Database::open(const std::string& name, const std::string& directory) {
    // Closes first, so that a failed open leaves nothing open rather than the earlier database.
    close();
    auto driver = DriverFactory(name, directory).createDriver();
    try {
        driver->open();
    } catch (...) {
        driver->close();
        throw;
    }
    driver_ = std::move(driver);
    database_ = store::SyncDatabase::newInstance(driver_);
    return database_;
}

void Database::detach() noexcept {
    // Drops only this object's references, without calling close on the driver.
    driver_.reset();
    database_.reset();
}

void Database::close() {
    if (driver_) driver_->close();
    driver_.reset();
    database_.reset();
}

}  // namespace com::kurno::sync::data::db
