/*
 * Adapts the remote-tabs repository to the RemoteTabsProvider interface. It owns a repository
 * moved in at construction and forwards getRemoteDevices to it unchanged.
 */
#pragma once

#include <vector>

#include "sync/data/provider/remote_tabs_provider.h"
#include "sync/store/repository/tabs/remote_tabs_repository.h"

namespace com::kurno::sync::data::provider {

// The remote devices as the remote-tabs repository reads them.
class RemoteTabsProviderImpl final : public RemoteTabsProvider {
public:
    // The repository is taken by value and moved in, so the provider owns its own instance.
    explicit RemoteTabsProviderImpl(repository::tabs::RemoteTabsRepository repository)
        : repository_(std::move(repository)) {}

    // Declares this type's dotted name and its base interface through the macro.
    KURNO_OBJECT_TYPE("com.kurno.sync.data.provider.RemoteTabsProviderImpl", RemoteTabsProvider)

    std::vector<entity::RemoteDevice> getRemoteDevices() override { return repository_.getRemoteDevices(); }

private:
    // Held by value rather than shared, so it lives exactly as long as the provider.
    repository::tabs::RemoteTabsRepository repository_;
};

}  // namespace com::kurno::sync::data::provider
