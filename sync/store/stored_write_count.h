#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sync/store/internal/sync_manager_settings_queries.h"
#include "sync/store/sql/sql_driver.h"

namespace com::kurno::sync::store {

// How many writes went through one table, counted in the database itself, in a row of the
// library's own settings. Each opening of the store counts its own writes in memory (WriteCount);
// this count is what every opening sees: another thread's engine over an opening of its own, or
// another process on the same profile. It moves in the same transaction as the writes it counts,
// once per transaction, so that no reader sees a row without its count. A count lost with the
// library's settings starts again far from where it stood (addToCount).
class StoredWriteCount {
public:
    StoredWriteCount(std::shared_ptr<sql::SqlDriver> driver, std::string_view table)
        : settings_(std::move(driver)), key_("writeCount." + std::string(table)) {}

    // Runs write in one transaction, joining the calling thread's, with the count moved.
    void countWrite(const std::function<void()>& write) const {
        const auto& driver = settings_.driver();
        driver->transaction([&] {
            driver->onceInTransaction(key_, [&] { settings_.addToCount(key_); });
            write();
        });
    }

    // The count as the calling thread sees the database (inside its transaction, as that
    // transaction sees it); none before the first counted write.
    std::optional<std::string> read() const {
        const auto row = settings_.getSettingByKey(key_).executeAsOneOrNull();
        return row ? row->settingValue() : std::nullopt;
    }

private:
    internal::SyncManagerSettingsQueries settings_;
    std::string key_;
};

}  // namespace com::kurno::sync::store
