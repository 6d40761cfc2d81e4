#include "sync/store/schema/sync_database_impl.h"

namespace com::kurno::sync::store {

const util::TypeInfo& SyncDatabase::staticType() {
    static const util::TypeInfo type{"com.kurno.sync.store.SyncDatabase", {&Object::staticType()}};
    return type;
}

std::shared_ptr<SyncDatabase> SyncDatabase::newInstance(std::shared_ptr<sql::SqlDriver> driver) {
    return std::make_shared<vevuzov::SyncDatabaseImpl>(std::move(driver));
}

namespace vevuzov {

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

const util::TypeInfo& SyncDatabaseImpl::staticType() {
    static const util::TypeInfo type{"com.kurno.sync.store.vevuzov.SyncDatabaseImpl",
                                     {&SyncDatabase::staticType()}};
    return type;
}

}  // namespace vevuzov
}  // namespace com::kurno::sync::store
