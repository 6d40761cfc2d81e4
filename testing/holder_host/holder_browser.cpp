#include "testing/holder_host/holder_browser.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/holders/desktop_holder_bindings.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/platform_http_client.h"
#include "testing/holder_host/host_functions.h"

namespace kurno::testing::holder_host {

namespace {

using com::kurno::sync::data::synchronization::SyncScope;
using simulation::HolderSyncOutcome;

using Holder = libkurnosync_kref_com_kurno_sync_impl_SyncManagerHolder;

const auto& holderEntries() {
    return libkurnosync_symbols()->root.com.kurno.sync.impl.SyncManagerHolder;
}

void release(void* handle) {
    libkurnosync_symbols()->DisposeStablePointer(handle);
}

// Of every this many host calls, about one calls the holder again and one lets go of it.
constexpr int kCallsPerNestedCall = 6;
constexpr int kCallsPerRelease = 15;

// One browser over the device: the holder it holds now (none once it let go of it), and what it
// does at the engine's calls to its host.
class Browser {
public:
    Browser(simulation::SimulatedDevice& device, simulation::HostCallObserver& observer, uint64_t seed)
        : host_(device), observer_(observer), random_(seed) {
        host_.onDevicesPushed = [this] { atHostCall("onRemoteDevicesUpdated"); };
    }

    // Runs the syncs on threads of its own, a new one with a new holder after each release.
    HolderSyncOutcome sync(std::vector<SyncScope> pending) {
        while (!pending.empty()) {
            std::thread window([&] { runHolder(pending); });
            window.join();
        }
        return std::move(outcome_);
    }

private:
    void runHolder(std::vector<SyncScope>& pending) {
        handle_ = createHolder(callbacksOf(host_));
        const Holder holder{handle_};
        observer_.arm([this](int, const std::string& name) { atHostCall(name); });
        while (!pending.empty() && handle_ != nullptr) {
            const SyncScope scope = pending.front();
            pending.erase(pending.begin());
            running_ = scope;
            const bool ok = syncOne(holder, scope);
            auto [entry, added] = outcome_.successful.emplace(scope, ok);
            if (!added) entry->second = entry->second && ok;
        }
        observer_.disarm();
        if (handle_ == nullptr) return;  // the engine it left on this thread goes with the thread
        holderEntries().releaseSyncManager(holder);
        release(handle_);
        handle_ = nullptr;
    }

    static bool syncOne(Holder holder, SyncScope scope) {
        const auto& h = holderEntries();
        switch (scope) {
            case SyncScope::BOOKMARKS:
                return h.syncBookmarks(holder);
            case SyncScope::HISTORY:
                return h.syncHistory(holder);
            case SyncScope::TABS:
                return h.syncTabs(holder);
            case SyncScope::PASSWORDS:
                break;
            default:
                return false;
        }
        void* result = h.syncPasswords(holder).ref;
        const bool ok =
            result != nullptr &&
            libkurnosync_symbols()->root.com.kurno.sync.data.synchronization.SyncScopeResult.get_isSuccessful(
                {result});
        release(result);
        return ok;
    }

    // Not inside itself: what the browser does from inside a call is not watched again.
    void atHostCall(const std::string& name) {
        if (handle_ == nullptr || inHostCall_) return;
        inHostCall_ = true;
        if (std::uniform_int_distribution<int>(1, kCallsPerNestedCall)(random_) == 1) callAgain(name);
        if (std::uniform_int_distribution<int>(1, kCallsPerRelease)(random_) == 1) letGo(name);
        inHostCall_ = false;
    }

    // The browser calls the holder while the holder waits for it: it asks for the encryption
    // status, or syncs its history in the middle of another kind's sync. What the nested sync
    // did is not taken as a success: it may have failed alone (inside the first wiring).
    void callAgain(const std::string& name) {
        const auto& h = holderEntries();
        const Holder holder{handle_};
        if (running_ == SyncScope::HISTORY || std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
            release(h.getEncryptionStatus(holder).ref);
            note("encryption status asked at " + name);
        } else {
            const bool ok = h.syncHistory(holder);
            note(std::string("history synced at ") + name + (ok ? "" : " (failed)"));
        }
    }

    // Another thread of the browser drops the holder's last handle while the holder waits.
    void letGo(const std::string& name) {
        void* handle = handle_;
        std::thread([handle] { release(handle); }).join();
        handle_ = nullptr;
        note("holder released at " + name);
    }

    void note(const std::string& what) { outcome_.notes += (outcome_.notes.empty() ? "" : "; ") + what; }

    DeviceHost host_;
    simulation::HostCallObserver& observer_;
    std::mt19937_64 random_;
    void* handle_ = nullptr;
    SyncScope running_ = SyncScope::BOOKMARKS;
    bool inHostCall_ = false;
    HolderSyncOutcome outcome_;
};

}  // namespace

HolderSyncOutcome syncThroughHolder(simulation::SimulatedDevice& device,
                                    simulation::HostCallObserver& observer,
                                    const std::vector<SyncScope>& scopes, uint64_t seed) {
    const auto& server = device.server();
    com::kurno::sync::capi::setServerOfNewHolders(
        {std::make_shared<com::kurno::sync::data::api::EndpointUrlProviderImpl>(server.baseUrl),
         std::make_shared<com::kurno::sync::platform::PlatformHttpClient>(server.certificateFile.string(),
                                                                          server.timeouts)});
    std::vector<SyncScope> pending;
    std::copy_if(scopes.begin(), scopes.end(), std::back_inserter(pending), simulation::holderSyncs);
    auto outcome = Browser(device, observer, seed).sync(std::move(pending));
    com::kurno::sync::capi::setServerOfNewHolders({});
    return outcome;
}

}  // namespace kurno::testing::holder_host
