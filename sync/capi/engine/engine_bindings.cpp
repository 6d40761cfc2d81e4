/*
 * Implements the engine entries declared in its header. These cover the per-thread statics handle
 * that carries a SyncManagerRegistry, the registry's operations through that handle, the
 * SyncManager's own operations, the factory built from eight interface handles, and the
 * TabsDataManager. Receivers are resolved with as, operated or carried before any operation runs,
 * and enum arguments are read with enumArg.
 */
#include "sync/capi/engine/engine_bindings.h"

#include "sync/capi/frame/carried_object.h"
#include "sync/capi/frame/text_object.h"

namespace com::kurno::sync::capi {
namespace {

using synchronization::SyncManager;
using synchronization::SyncManagerRegistry;
using TabsDataManager = synchronization::impl::data::TabsDataManager;

// Unwraps the registry that a statics handle carries, checked against the statics type.
SyncManagerRegistry& registryOf(const ObjectRef& statics) {
    return carried<SyncManagerRegistry>(statics, syncManagerStaticsType());
}

}  // namespace

// Reserves once, then copies each text into its own TextObject, which keeps the list's order.
ObjectRef textList(const std::vector<std::string>& texts) {
    std::vector<ObjectRef> elements;
    elements.reserve(texts.size());
    for (const auto& text : texts)
        elements.push_back(std::make_shared<const TextObject>(text));
    return std::make_shared<const ListObject>(false, std::move(elements));
}

// A function-local static, so it is built once even when first reached from several threads. Its
// base is Object.
const util::TypeInfo& syncManagerStaticsType() {
    static const util::TypeInfo type{"com.kurno.sync.synchronization.SyncManager.Statics",
                                     {&util::Object::staticType()}};
    return type;
}

// The handle carries the thread's registry itself: it stays valid when the thread ends, and used
// on another thread it still acts on the registry it was handed out for.
ObjectRef syncManagerStatics() {
    // Built on the first call in a thread; later calls in that thread return the same handle.
    thread_local const ObjectRef statics =
        carry(SyncManagerRegistry::ofThisThread(), syncManagerStaticsType());
    return statics;
}

void clearSyncManagerInstance(const ObjectRef& self) {
    registryOf(self).clearInstance();
}

std::shared_ptr<SyncManager> syncManagerInstance(const ObjectRef& self) {
    return registryOf(self).getInstance();
}

// force is passed through: without it, an already initialised registry keeps its engine and the
// call fails, and with it the engine is replaced.
void initSyncManager(const ObjectRef& self, const ObjectRef& factory, bool force) {
    registryOf(self).init(*as<synchronization::SyncManagerFactory>(factory), force);
}

void clearAllSyncData(const ObjectRef& self) {
    operated<SyncManager>(self).clearAllData();
}

ObjectRef engineRemoteDevices(const ObjectRef& self) {
    return readOnlyListOf(operated<SyncManager>(self).getRemoteDevices());
}

void resetSyncScopeData(const ObjectRef& self, const ObjectRef& scope) {
    operated<SyncManager>(self).resetScopeData(enumArg<data::synchronization::SyncScope>(scope));
}

// Every element is checked before the sync starts.
data::synchronization::SyncResult syncScopes(const ObjectRef& self, const ObjectRef& scopes) {
    auto& manager = operated<SyncManager>(self);
    std::vector<data::synchronization::SyncScope> requested;
    for (const auto& element : as<ListObject>(scopes)->elements()) {
        // A null element gets its own message before enumArg runs. For example, a list of HISTORY
        // and NULL fails, and manager.sync is never called.
        if (!element) throw PreconditionFailure("a NULL element where a SyncScope is expected");
        requested.push_back(enumArg<data::synchronization::SyncScope>(element));
    }
    return manager.sync(requested);
}

ObjectRef newSyncManagerFactory(const ObjectRef& database, const ObjectRef& endpointUrlProvider,
                                const ObjectRef& clientDataProvider, const ObjectRef& syncActionsPerformer,
                                const ObjectRef& profileInfoProvider, const ObjectRef& clientSettings,
                                const ObjectRef& platformEncrypter, const ObjectRef& clientLogger) {
    // Each handle is converted to the mutable shared interface that the factory's constructor
    // takes, in the constructor's own argument order.
    return std::make_shared<const synchronization::SyncManagerFactory>(
        sharedArg<store::SyncDatabase>(database),
        sharedArg<data::api::EndpointUrlProvider>(endpointUrlProvider),
        sharedArg<client::ClientDataProvider>(clientDataProvider),
        sharedArg<client::SyncActionsPerformer>(syncActionsPerformer),
        sharedArg<client::ProfileInfoProvider>(profileInfoProvider),
        sharedArg<client::ClientSettings>(clientSettings),
        sharedArg<platform::PlatformEncrypter>(platformEncrypter),
        sharedArg<client::ClientLogger>(clientLogger));
}

// Returns a new engine straight from the factory without putting it into any registry.
std::shared_ptr<SyncManager> createSyncManagerBy(const ObjectRef& self) {
    return as<synchronization::SyncManagerFactory>(self)->createSyncManager();
}

ObjectRef newTabsDataManager(const ObjectRef& clientDataProvider, const ObjectRef& clientSettings,
                             const ObjectRef& database) {
    return std::make_shared<const TabsDataManager>(sharedArg<client::ClientDataProvider>(clientDataProvider),
                                                   sharedArg<client::ClientSettings>(clientSettings),
                                                   sharedArg<store::SyncDatabase>(database));
}

// Reads without changing anything, so as is used here instead of operated.
data::synchronization::SyncScope tabsDataManagerScope(const ObjectRef& self) {
    return as<TabsDataManager>(self)->scope();
}

void clearTabsData(const ObjectRef& self) {
    operated<TabsDataManager>(self).clearData();
}

void performTabsInitialSetup(const ObjectRef& self) {
    operated<TabsDataManager>(self).performInitialSetup();
}

}  // namespace com::kurno::sync::capi
