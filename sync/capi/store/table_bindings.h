#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "sync/capi/frame/entry_frame.h"
#include "sync/capi/store/store_carriers.h"
#include "sync/store/sql/query.h"
#include "sync/store/sync_database.h"

namespace com::kurno::sync::capi {

// The store's database object, its query objects and the deleted-bookmarks repository as the
// table offers them. Reading members hand out the store's unrun query object; writing members
// run their statement at once.

ObjectRef syncDatabaseStatics();
ObjectRef syncDatabaseSchema(const ObjectRef& self);
ObjectRef newSyncDatabase(const ObjectRef& self, const ObjectRef& driver);

// A query object of the database: the handle keeps the database it belongs to.
template <auto Getter>
ObjectRef queriesOf(const ObjectRef& self) {
    const auto database = std::const_pointer_cast<store::SyncDatabase>(as<store::SyncDatabase>(self));
    auto& queries = ((*database).*Getter)();
    using Queries = std::remove_reference_t<decltype(queries)>;
    return carryExported(std::shared_ptr<Queries>(database, &queries));
}

template <class Queries>
const Queries& queriesBehind(const ObjectRef& self) {
    return carriedExported<Queries>(self);
}

template <class Row>
ObjectRef unrunQuery(store::sql::Query<Row> query) {
    return std::make_shared<const store::sql::Query<Row>>(std::move(query));
}

template <class Queries>
ObjectRef readAll(const ObjectRef& self) {
    return unrunQuery(queriesBehind<Queries>(self).getAll());
}

// The C arguments reach the store's insert under the same names in the same order: each
// table's insert takes its statement's columns, whatever order its row record declares.
template <class Queries, class... Columns>
void insertRow(const ObjectRef& self, Columns&&... columns) {
    queriesBehind<Queries>(self).insert(std::forward<Columns>(columns)...);
}

template <class Queries>
void removeAllRows(const ObjectRef& self) {
    queriesBehind<Queries>(self).removeAll();
}

// The texts of a host's list, all checked: an absent element or one that is not a text fails.
std::vector<std::string> textsOf(const ObjectRef& list);

// The texts of a host's collection of uuids, all checked before anything runs. One statement
// binds them all, so a list past SQLite's limit of bound values is refused whole.
std::vector<std::string> uuidsOf(const ObjectRef& collection);

template <class Queries>
void removeRowsByUuids(const ObjectRef& self, const ObjectRef& uuids) {
    const auto& queries = queriesBehind<Queries>(self);
    queries.removeByUuids(uuidsOf(uuids));
}

ObjectRef offsetOf(const ObjectRef& self, const std::string& entity_key);
void insertOffset(const ObjectRef& self, const std::string& entity_key,
                  const std::optional<std::string>& offset_value);
ObjectRef settingByKey(const ObjectRef& self, const std::string& settingKey);
void setSetting(const ObjectRef& self, const std::string& settingKey,
                const std::optional<std::string>& settingValue);

ObjectRef remoteTabCount(const ObjectRef& self);
ObjectRef activeRemoteTabs(const ObjectRef& self);
ObjectRef allRemoteTabs(const ObjectRef& self);
ObjectRef remoteDeviceUuids(const ObjectRef& self);
ObjectRef remoteTabsOfDevice(const ObjectRef& self, const std::string& deviceUuid);
void removeDeletedRemoteTabs(const ObjectRef& self);
void removeDeviceTabsOlderThanInclusive(const ObjectRef& self, const std::string& deviceUuid,
                                        int64_t updatedAt);

ObjectRef newDeletedBookmarksRepository(const ObjectRef& queries);
ObjectRef deletedBookmarkUuids(const ObjectRef& self);
void insertDeletedBookmarks(const ObjectRef& self, const ObjectRef& uuids);
void removeDeletedBookmarks(const ObjectRef& self, const ObjectRef& uuids);
void removeAllDeletedBookmarks(const ObjectRef& self);

}  // namespace com::kurno::sync::capi
