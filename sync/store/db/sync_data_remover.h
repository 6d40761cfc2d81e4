#pragma once

#include <memory>

#include "sync/store/sync_database.h"

namespace com::kurno::sync::data::db {

// Forgets the library's own settings, so that every one of them reads its default again.
class SyncDataRemover {
public:
    explicit SyncDataRemover(std::shared_ptr<store::SyncDatabase> database)
        : database_(std::move(database)) {}

    void clear() const { database_->syncManagerSettingsQueries().removeAll(); }

private:
    std::shared_ptr<store::SyncDatabase> database_;
};

}  // namespace com::kurno::sync::data::db
