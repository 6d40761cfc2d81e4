/*
 * Wraps the host's three identity functions with their names and user data. The profile id is
 * passed on as the host answers it, and each text answer is checked for NULL and copied into a
 * std::string.
 */
#include "sync/impl/profile_info_provider_impl.h"

#include <utility>

namespace com::kurno::sync::impl {

ProfileInfoProviderImpl::ProfileInfoProviderImpl(std::shared_ptr<HostHandles> handles,
                                                 void* getProfileIdCImpl, void* getProfileIdCImplUd,
                                                 void* getProfileTokenCImpl, void* getProfileTokenCImplUd,
                                                 void* getDeviceIdCImpl, void* getDeviceIdCImplUd)
    : handles_(std::move(handles)),
      getProfileIdCImpl_("getProfileIdCImpl", getProfileIdCImpl, getProfileIdCImplUd),
      getProfileTokenCImpl_("getProfileTokenCImpl", getProfileTokenCImpl, getProfileTokenCImplUd),
      getDeviceIdCImpl_("getDeviceIdCImpl", getDeviceIdCImpl, getDeviceIdCImplUd) {}

std::string ProfileInfoProviderImpl::textOf(const HostFunction<GetText>& function) {
    const char* text = function.call(*handles_);
    // A NULL answer fails only this one query, with a HostFailure that names the function.
    if (text == nullptr) {
        throw HostFailure("the host function " + function.name() + " answered NULL");
    }
    return text;
}

}  // namespace com::kurno::sync::impl
