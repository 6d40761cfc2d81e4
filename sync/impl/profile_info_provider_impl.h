#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sync/client/profile_info_provider.h"
#include "sync/impl/host_handles.h"

namespace com::kurno::sync::impl {

// The profile's identity, asked of the host on every call: a host may switch profiles any time.
class ProfileInfoProviderImpl final : public client::ProfileInfoProvider {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.impl.ProfileInfoProviderImpl", client::ProfileInfoProvider)

    using GetId = int64_t (*)(void* userData);
    // The text stays the host's; it is copied at once.
    using GetText = const char* (*)(void* userData);

    ProfileInfoProviderImpl(std::shared_ptr<HostHandles> handles, void* getProfileIdCImpl,
                            void* getProfileIdCImplUd, void* getProfileTokenCImpl,
                            void* getProfileTokenCImplUd, void* getDeviceIdCImpl, void* getDeviceIdCImplUd);

    std::string getDeviceId() override { return textOf(getDeviceIdCImpl_); }
    int64_t getProfileId() override { return getProfileIdCImpl_.call(*handles_); }
    std::string getProfileToken() override { return textOf(getProfileTokenCImpl_); }

private:
    std::string textOf(const HostFunction<GetText>& function);

    std::shared_ptr<HostHandles> handles_;
    HostFunction<GetId> getProfileIdCImpl_;
    HostFunction<GetText> getProfileTokenCImpl_;
    HostFunction<GetText> getDeviceIdCImpl_;
};

}  // namespace com::kurno::sync::impl
