/*
 * Builds the host-backed impl objects for the table from the host's C function pointers and their
 * user data. Every factory except the settings one hands its object the single TableHostHandles
 * instance. Through it the object makes list and text handles for the host, reads back what the
 * host added to a fillable list, releases handles, and runs each host call inside a HostCallScope.
 * The two free functions at the end are member bodies; neither calls the host for a website list.
 */
#include "sync/capi/holders/host_backed_bindings.h"

#include "sync/capi/frame/text_object.h"

namespace com::kurno::sync::capi {
namespace {

// The handle operations every host-backed object uses. Lists and texts become handles over the
// table's own objects, and a handle is released through releaseHandle.
class TableHostHandles final : public impl::HostHandles {
public:
    // The true flag gives a list the host may add to. handleOfList passes false for the lists it
    // hands out.
    void* newFillableList() override { return newHandle(std::make_shared<const ListObject>(true)); }
    // Reads back whatever the host added to a list made by newFillableList. The elements come out
    // in the order they were added.
    std::vector<ObjectRef> filledElements(void* list) override {
        return as<ListObject>(objectOf(list))->elements();
    }
    void* handleOfList(std::vector<ObjectRef> elements) override {
        // An empty answer reuses the shared empty list instead of allocating a new one, so the
        // host cannot add to that result.
        if (elements.empty()) return newHandle(sharedEmptyList());
        return newHandle(std::make_shared<const ListObject>(false, std::move(elements)));
    }
    void* handleOfText(std::string text) override {
        return newHandle(std::make_shared<const TextObject>(std::move(text)));
    }
    void release(void* handle) noexcept override { releaseHandle(handle); }
    // The scope lives exactly as long as call() runs and ends even when call() throws.
    void aroundHostCall(const std::function<void()>& call) override {
        const HostCallScope scope;
        call();
    }
};

}  // namespace

std::shared_ptr<impl::HostHandles> tableHostHandles() {
    // The function-local static is built once, on the first call, and C++ makes that
    // initialisation thread-safe. Every factory and every caller therefore shares one instance.
    static const auto handles = std::make_shared<TableHostHandles>();
    return handles;
}

ObjectRef newClientDataProvider(void* getAllBookmarksCImpl, void* getAllBookmarksCImplUd,
                                void* getHistoryCImpl, void* getHistoryCImplUd, void* getTabsCImpl,
                                void* getTabsCImplUd, void* getAllPasswordsCImpl,
                                void* getAllPasswordsCImplUd) {
    // Each C function is paired with the user data passed right after it. Nothing is checked here:
    // a NULL pointer only fails the member that needs it, when that member is called.
    return std::make_shared<const impl::ClientDataProviderImpl>(
        tableHostHandles(), getAllBookmarksCImpl, getAllBookmarksCImplUd, getHistoryCImpl, getHistoryCImplUd,
        getTabsCImpl, getTabsCImplUd, getAllPasswordsCImpl, getAllPasswordsCImplUd);
}

ObjectRef newClientLogger(void* onLogEventCImpl, void* onLogEventCImplUd) {
    return std::make_shared<const impl::ClientLoggerImpl>(tableHostHandles(), onLogEventCImpl,
                                                          onLogEventCImplUd);
}

ObjectRef newClientSettings() {
    // Settings get no host functions and no handles, so they never call the host.
    return std::make_shared<const impl::ClientSettingsImpl>();
}

ObjectRef newProfileInfoProvider(void* getProfileIdCImpl, void* getProfileIdCImplUd,
                                 void* getProfileTokenCImpl, void* getProfileTokenCImplUd,
                                 void* getDeviceIdCImpl, void* getDeviceIdCImplUd) {
    return std::make_shared<const impl::ProfileInfoProviderImpl>(
        tableHostHandles(), getProfileIdCImpl, getProfileIdCImplUd, getProfileTokenCImpl,
        getProfileTokenCImplUd, getDeviceIdCImpl, getDeviceIdCImplUd);
}

ObjectRef newSyncActionsPerformer(void* applyBookmarkActionsCImpl, void* applyBookmarkActionsCImplUd,
                                  void* applyHistoryActionsCImpl, void* applyHistoryActionsCImplUd,
                                  void* applyPasswordActionsCImpl, void* applyPasswordActionsCImplUd) {
    return std::make_shared<const impl::SyncActionsPerformerImpl>(
        tableHostHandles(), applyBookmarkActionsCImpl, applyBookmarkActionsCImplUd, applyHistoryActionsCImpl,
        applyHistoryActionsCImplUd, applyPasswordActionsCImpl, applyPasswordActionsCImplUd);
}

ObjectRef noWebsites(const ObjectRef& self) {
    // The result of as<> is discarded; only its conversion of the receiver to the provider's class
    // takes place.
    as<impl::ClientDataProviderImpl>(self);
    // No host function is consulted, so the host sees no call.
    return sharedEmptyList();
}

void logThroughHost(const ObjectRef& self, const ObjectRef& level, const std::string& message) {
    const auto logger = as<impl::ClientLoggerImpl>(self);
    // The level handle is turned into a client::LogLevel by enumArg. hostBacked removes const so
    // the non-const onLogEvent can be called.
    hostBacked(logger).onLogEvent(enumArg<client::LogLevel>(level), message);
}

}  // namespace com::kurno::sync::capi
