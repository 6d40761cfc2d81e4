#pragma once

// Helpers for the tests of change capture and of the data managers: a real encrypted sync
// database in a temporary directory, the host's fakes, and texts of exact UTF-16 lengths.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "sync/store/db/database.h"
#include "sync/store/store_test_support.h"
#include "sync/store/sync_database.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/in_memory_data_provider.h"

namespace com::kurno::sync::synchronization::testing {

// A text of exactly `units` UTF-16 code units that has twice as many bytes and fewer code
// points: counting bytes or code points instead of code units gets its length wrong.
inline std::string textOfUtf16Length(int units) {
    std::string text;
    for (int i = 0; i < units / 2; ++i)
        text += "\xF0\x9F\x98\x80";          // U+1F600, a surrogate pair in UTF-16
    if (units % 2 != 0) text += "\xC3\xA9";  // U+00E9, one code unit in two bytes
    return text;
}

class OutboxTest : public ::testing::Test {
protected:
    OutboxTest() : db(database.open(store::testing::kDatabaseName, directory.path())) {
        database.driver()->setStatementObserver([this](std::string_view sql) {
            const std::lock_guard lock(statementsMutex);
            statements.emplace_back(sql);
        });
    }

    int countStatements(std::string_view prefix) {
        const std::lock_guard lock(statementsMutex);
        int found = 0;
        for (const auto& each : statements)
            found += each.starts_with(prefix) ? 1 : 0;
        return found;
    }
    void clearStatements() {
        const std::lock_guard lock(statementsMutex);
        statements.clear();
    }

    // The text stored in SyncManagerSettings under the key, or none.
    std::optional<std::string> storedSetting(const std::string& key) {
        const auto row = db->syncManagerSettingsQueries().getSettingByKey(key).executeAsOneOrNull();
        return row ? row->settingValue() : std::nullopt;
    }

    // Before the database: the driver may still run statements while it closes.
    std::mutex statementsMutex;
    std::vector<std::string> statements;
    store::testing::TemporaryDirectory directory;
    data::db::Database database;
    std::shared_ptr<store::SyncDatabase> db;
    std::shared_ptr<::kurno::testing::InMemoryDataProvider> provider =
        std::make_shared<::kurno::testing::InMemoryDataProvider>();
    std::shared_ptr<::kurno::testing::FakeClientSettings> settings =
        std::make_shared<::kurno::testing::FakeClientSettings>();
    store::testing::ScopedLogger logger;
};

}  // namespace com::kurno::sync::synchronization::testing
