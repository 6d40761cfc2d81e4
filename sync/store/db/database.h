#pragma once

#include <memory>
#include <string>

#include "sync/data/model/object.h"
#include "sync/store/sql/sql_driver.h"
#include "sync/store/sync_database.h"

namespace com::kurno::sync::data::db {

// Opens and closes the sync database. It owns the driver; the database object and every query
// object must not be used after close().
class Database : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.data.db.Database", util::Object)

    ~Database() override { close(); }

    // Builds the keyed driver for directory/name, brings up its write connection (creating or
    // migrating the schema) and answers the database over it. A database already open here is
    // closed first.
    std::shared_ptr<store::SyncDatabase> open(const std::string& name, const std::string& directory);
    // Closes every connection; harmless when nothing is open.
    void close();
    // Lets go of the open database without closing it: its connections close when the last
    // object that still works over them (an engine, a query) goes.
    void detach() noexcept;

    const std::shared_ptr<store::SyncDatabase>& database() const { return database_; }
    const std::shared_ptr<store::sql::SqlDriver>& driver() const { return driver_; }

private:
    std::shared_ptr<store::SyncDatabase> database_;
    std::shared_ptr<store::sql::SqlDriver> driver_;
};

}  // namespace com::kurno::sync::data::db
