#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sync/capi/frame/carried_object.h"
#include "sync/store/db/db_password_manager.h"
#include "sync/store/db/driver_factory.h"
#include "sync/store/schema/schema.h"
#include "sync/store/sql/sql_driver.h"
#include "sync/store/sync_database.h"

namespace com::kurno::sync::capi {

// The exported class name of a store class that is not an object of its own; the carrier
// crosses the interface under it.
template <class T>
struct ExportedName;

#define KURNO_EXPORTED_NAME(Class, Name)                \
    template <>                                         \
    struct ExportedName<Class> {                        \
        static constexpr std::string_view kName = Name; \
    };
KURNO_EXPORTED_NAME(const store::vevuzov::Schema, "SqlDriver.Schema")
KURNO_EXPORTED_NAME(data::db::DBPasswordManager, "com.kurno.sync.data.db.DBPasswordManager")
KURNO_EXPORTED_NAME(data::db::DriverFactory, "com.kurno.sync.data.db.DriverFactory")
KURNO_EXPORTED_NAME(store::bookmarks::DeletedBookmarkEntityQueries,
                    "com.kurno.sync.store.bookmarks.DeletedBookmarkEntityQueries")
KURNO_EXPORTED_NAME(store::bookmarks::SynchedBookmarkEntityQueries,
                    "com.kurno.sync.store.bookmarks.SynchedBookmarkEntityQueries")
KURNO_EXPORTED_NAME(store::history::HistoryQueries, "com.kurno.sync.store.history.HistoryQueries")
KURNO_EXPORTED_NAME(store::internal::OffsetQueries, "com.kurno.sync.store.internal.OffsetQueries")
KURNO_EXPORTED_NAME(store::internal::SyncManagerSettingsQueries,
                    "com.kurno.sync.store.internal.SyncManagerSettingsQueries")
KURNO_EXPORTED_NAME(store::passwords::DeletedPasswordEntityQueries,
                    "com.kurno.sync.store.passwords.DeletedPasswordEntityQueries")
KURNO_EXPORTED_NAME(store::passwords::SynchedPasswordEntityQueries,
                    "com.kurno.sync.store.passwords.SynchedPasswordEntityQueries")
KURNO_EXPORTED_NAME(store::settings::AllowedHttpWebsiteQueries,
                    "com.kurno.sync.store.settings.AllowedHttpWebsiteQueries")
KURNO_EXPORTED_NAME(store::settings::AllowedPopupWebsiteQueries,
                    "com.kurno.sync.store.settings.AllowedPopupWebsiteQueries")
KURNO_EXPORTED_NAME(store::settings::SettingQueries, "com.kurno.sync.store.settings.SettingQueries")
KURNO_EXPORTED_NAME(store::tabs::LocalTabQueries, "com.kurno.sync.store.tabs.LocalTabQueries")
KURNO_EXPORTED_NAME(store::tabs::RemoteTabQueries, "com.kurno.sync.store.tabs.RemoteTabQueries")
#undef KURNO_EXPORTED_NAME

template <class T>
const util::TypeInfo& exportedType() {
    static const util::TypeInfo type{std::string(ExportedName<T>::kName), {&util::Object::staticType()}};
    return type;
}

template <class T>
ObjectRef carryExported(std::shared_ptr<T> value) {
    return carry(std::move(value), exportedType<T>());
}

template <class T>
T& carriedExported(const ObjectRef& object) {
    return carried<T>(object, exportedType<T>());
}

// What a host's driver handle holds. The host owns the driver: when its last handle goes, the
// connections close, and databases and queries still built over the driver fail from then on
// instead of keeping the files open behind the host's back.
class DriverLease {
public:
    explicit DriverLease(std::shared_ptr<store::sql::SqlDriver> driver) : driver_(std::move(driver)) {}
    ~DriverLease() { driver_->close(); }
    DriverLease(const DriverLease&) = delete;
    DriverLease& operator=(const DriverLease&) = delete;

    const std::shared_ptr<store::sql::SqlDriver>& driver() const { return driver_; }

private:
    std::shared_ptr<store::sql::SqlDriver> driver_;
};

template <>
struct ExportedName<DriverLease> {
    static constexpr std::string_view kName = "SqlDriver";
};

// The class-level object of the driver factory, one per thread: a handle keeps it, so it stays
// valid after its thread ended.
class DriverFactoryStatics final : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.data.db.DriverFactory.Statics", util::Object)
};

// The database's class-level object, one for the process: it holds the schema and makes
// databases over a driver.
class SyncDatabaseStatics final : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.store.SyncDatabase.Statics", util::Object)
};

}  // namespace com::kurno::sync::capi
