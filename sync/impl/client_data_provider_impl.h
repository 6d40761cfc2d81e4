/*
 * Adapts the host's C callbacks to the ClientDataProvider interface: four readers go through host
 * functions, and the two per-site lists come back empty without calling the host.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sync/client/client_data_provider.h"
#include "sync/impl/host_handles.h"

namespace com::kurno::sync::impl {

// The host's data, read through C functions that fill a list the library hands them.
class ClientDataProviderImpl final : public client::ClientDataProvider {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.impl.ClientDataProviderImpl", client::ClientDataProvider)

    using FillList = void (*)(void* userData, void* list);
    using FillLimitedList = void (*)(void* userData, void* list, int32_t limit);

    ClientDataProviderImpl(std::shared_ptr<HostHandles> handles, void* getAllBookmarksCImpl,
                           void* getAllBookmarksCImplUd, void* getHistoryCImpl, void* getHistoryCImplUd,
                           void* getTabsCImpl, void* getTabsCImplUd, void* getAllPasswordsCImpl,
                           void* getAllPasswordsCImplUd);

    // A desktop host keeps no per-site lists: these never reach it.
    std::vector<data::entity::AllowedHttpWebsite> getAllAllowedHttpWebsites() override { return {}; }
    std::vector<data::entity::AllowedPopupWebsite> getAllAllowedPopupWebsites() override { return {}; }

    std::vector<data::entity::Bookmark> getAllBookmarks() override;
    std::vector<data::entity::Password> getAllPasswords() override;
    std::vector<data::entity::History> getHistory(int32_t maxCount) override;
    std::vector<data::entity::Tab> getTabs(int32_t maxCount) override;

private:
    // Limit holds either nothing or the one limit, so a single template serves both kinds of host
    // function.
    template <class R, class F, class... Limit>
    std::vector<R> fill(const HostFunction<F>& function, Limit... limit);

    std::shared_ptr<HostHandles> handles_;
    // Each keeps its name, pointer and user data as given to the constructor; history and tabs
    // take the limited form, bookmarks and passwords the plain one.
    HostFunction<FillList> getAllBookmarksCImpl_;
    HostFunction<FillLimitedList> getHistoryCImpl_;
    HostFunction<FillLimitedList> getTabsCImpl_;
    HostFunction<FillList> getAllPasswordsCImpl_;
};

}  // namespace com::kurno::sync::impl
