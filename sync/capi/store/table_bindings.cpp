/*
 * Binds the store's database, its query objects and the deleted-bookmarks repository to host
 * handles. Each member first checks that its self handle carries the expected type, through as<>
 * or the exported carrier, and then forwards to the store. Reading members wrap the store's query
 * in a new object without running it; writing members run their statement before they return. Host
 * lists become string vectors through textsOf, and uuid lists for one statement are refused past
 * the bound-value limit before anything runs. The database statics and the schema carrier are each
 * built once, on first call, and shared by every later call.
 */
#include "sync/capi/store/table_bindings.h"

#include "sync/capi/frame/list_object.h"
#include "sync/capi/frame/text_object.h"
#include "sync/store/repository/bookmarks/deleted_bookmarks_repository.h"

namespace com::kurno::sync::capi {
namespace {

// SQLite's default limit of bound values in one statement.
constexpr size_t kMaxBoundValues = 999;

using Repository = data::repository::bookmarks::DeletedBookmarksRepository;

}  // namespace

std::vector<std::string> textsOf(const ObjectRef& list) {
    // The whole vector is built before the caller runs anything, so a bad element anywhere in the
    // list stops the operation before any row changes.
    std::vector<std::string> texts;
    const auto& elements = as<ListObject>(list)->elements();
    texts.reserve(elements.size());
    for (const auto& element : elements) {
        // An absent element is refused here, before the cast below, with a message naming the
        // problem.
        if (!element) throw PreconditionFailure("a NULL element where a text is expected");
        texts.push_back(as<TextObject>(element)->text());
    }
    return texts;
}

ObjectRef syncDatabaseStatics() {
    // A function-local static is built once, under C++'s thread-safe initialisation, so every host
    // handle to the statics refers to one shared object.
    static const ObjectRef statics = std::make_shared<const SyncDatabaseStatics>();
    return statics;
}

ObjectRef syncDatabaseSchema(const ObjectRef& self) {
    // The result is not kept; the call is made only for its check that self is the statics object.
    as<SyncDatabaseStatics>(self);
    // The schema singleton is wrapped with a deleter that does nothing, so dropping the last
    // carrier never frees an object the shared pointer does not own.
    static const ObjectRef schema = carryExported(std::shared_ptr<const store::vevuzov::Schema>(
        &store::vevuzov::Schema::instance(), [](const store::vevuzov::Schema*) {}));
    return schema;
}

ObjectRef newSyncDatabase(const ObjectRef& self, const ObjectRef& driver) {
    as<SyncDatabaseStatics>(self);
    // The driver handle must carry a DriverLease. The database shares only the lease's driver, so
    // once the host's last driver handle goes and the lease closes it, this database's writes
    // fail. The lifetime test shows one log event per write made after that point.
    return store::SyncDatabase::newInstance(carriedExported<DriverLease>(driver).driver());
}

std::vector<std::string> uuidsOf(const ObjectRef& collection) {
    // Element checks run first, then the count. With 999 uuids the list passes. With 1000 it
    // throws "1000 uuids in one statement, more than 999 values SQLite binds", and no row is
    // removed.
    auto uuids = textsOf(collection);
    if (uuids.size() > kMaxBoundValues) {
        throw PreconditionFailure(std::to_string(uuids.size()) + " uuids in one statement, more than " +
                                  std::to_string(kMaxBoundValues) + " values SQLite binds");
    }
    return uuids;
}

ObjectRef offsetOf(const ObjectRef& self, const std::string& entity_key) {
    // The returned query has not run; it runs only when the host executes it, so a database that
    // only reads creates no file.
    return unrunQuery(queriesBehind<store::internal::OffsetQueries>(self).getOffset(entity_key));
}

void insertOffset(const ObjectRef& self, const std::string& entity_key,
                  const std::optional<std::string>& offset_value) {
    // The tests show that a host's absent offset_value is written as SQL NULL, and a second insert
    // for the same entity_key replaces the first.
    queriesBehind<store::internal::OffsetQueries>(self).insertOffset(entity_key, offset_value);
}

ObjectRef settingByKey(const ObjectRef& self, const std::string& settingKey) {
    return unrunQuery(
        queriesBehind<store::internal::SyncManagerSettingsQueries>(self).getSettingByKey(settingKey));
}

void setSetting(const ObjectRef& self, const std::string& settingKey,
                const std::optional<std::string>& settingValue) {
    // An absent settingValue reaches the column as SQL NULL, as the write test checks with typeof.
    queriesBehind<store::internal::SyncManagerSettingsQueries>(self).setSetting(settingKey, settingValue);
}

ObjectRef remoteTabCount(const ObjectRef& self) {
    return unrunQuery(queriesBehind<store::tabs::RemoteTabQueries>(self).count());
}

ObjectRef activeRemoteTabs(const ObjectRef& self) {
    return unrunQuery(queriesBehind<store::tabs::RemoteTabQueries>(self).getActiveTabs());
}

ObjectRef allRemoteTabs(const ObjectRef& self) {
    return unrunQuery(queriesBehind<store::tabs::RemoteTabQueries>(self).getAllTabs());
}

ObjectRef remoteDeviceUuids(const ObjectRef& self) {
    return unrunQuery(queriesBehind<store::tabs::RemoteTabQueries>(self).getRemoteDeviceUuids());
}

ObjectRef remoteTabsOfDevice(const ObjectRef& self, const std::string& deviceUuid) {
    return unrunQuery(queriesBehind<store::tabs::RemoteTabQueries>(self).getTabsByDeviceUuid(deviceUuid));
}

void removeDeletedRemoteTabs(const ObjectRef& self) {
    // Removes only the rows whose isDeleted is true; rows that are not marked deleted are kept.
    queriesBehind<store::tabs::RemoteTabQueries>(self).remoteDeletedTabs();
}

void removeDeviceTabsOlderThanInclusive(const ObjectRef& self, const std::string& deviceUuid,
                                        int64_t updatedAt) {
    // The bound is inclusive and per device. For device d-1 at 100, tabs at 99 and 100 go, the tab
    // at 101 stays, and d-2's tab at 50 stays.
    queriesBehind<store::tabs::RemoteTabQueries>(self).removeDeviceTabsOlderThanInclusive(deviceUuid,
                                                                                          updatedAt);
}

ObjectRef newDeletedBookmarksRepository(const ObjectRef& queries) {
    // The repository is built over the deleted-bookmarks query object carried by the queries
    // handle. A handle of any other query type is refused by the carrier lookup.
    return std::make_shared<const Repository>(
        queriesBehind<store::bookmarks::DeletedBookmarkEntityQueries>(queries));
}

ObjectRef deletedBookmarkUuids(const ObjectRef& self) {
    std::vector<ObjectRef> uuids;
    // Each uuid from getAll is moved into its own text object. The test expects host additions to
    // the returned list to leave its size unchanged.
    for (auto& uuid : as<Repository>(self)->getAll())
        uuids.push_back(std::make_shared<const TextObject>(std::move(uuid)));
    return std::make_shared<const ListObject>(false, std::move(uuids));
}

void insertDeletedBookmarks(const ObjectRef& self, const ObjectRef& uuids) {
    // This uses textsOf rather than uuidsOf, so no 999-value cap applies here. The repository test
    // inserts 1201 uuids and removes 600 in one call.
    as<Repository>(self)->insert(textsOf(uuids));
}

void removeDeletedBookmarks(const ObjectRef& self, const ObjectRef& uuids) {
    as<Repository>(self)->remove(textsOf(uuids));
}

void removeAllDeletedBookmarks(const ObjectRef& self) {
    as<Repository>(self)->removeAll();
}

}  // namespace com::kurno::sync::capi
