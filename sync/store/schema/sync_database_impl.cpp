/*
 * Creates the database object over a driver and hands that one driver to the base and to each of
 * the twelve query objects.
 */
#include "sync/store/schema/sync_database_impl.h"

namespace com::kurno::sync::store {

// Callers get the implementation only through the SyncDatabase interface.
std::shared_ptr<SyncDatabase> SyncDatabase::newInstance(std::shared_ptr<sql::SqlDriver> driver) {
    return std::make_shared<vevuzov::SyncDatabaseImpl>(std::move(driver));
}

namespace vevuzov {

// The driver is not moved anywhere in this list, so every member receives the same live driver.
// Members are built in declaration order, which this list follows.
SyncDatabaseImpl::SyncDatabaseImpl(std::shared_ptr<sql::SqlDriver> driver)
    : SyncDatabase(driver),
      allowedHttpWebsite_(driver),
      allowedPopupWebsite_(driver),
      deletedBookmark_(driver),
      deletedPassword_(driver),
      history_(driver),
      localTab_(driver),
      offset_(driver),
      remoteTab_(driver),
      setting_(driver),
      syncManagerSettings_(driver),
      synchedBookmark_(driver),
      synchedPassword_(driver) {}

}  // namespace vevuzov
}  // namespace com::kurno::sync::store
