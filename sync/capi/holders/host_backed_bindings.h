#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "sync/capi/frame/entry_frame.h"
#include "sync/capi/frame/list_object.h"
#include "sync/capi/records/record_bindings.h"
#include "sync/impl/client_data_provider_impl.h"
#include "sync/impl/client_logger_impl.h"
#include "sync/impl/client_settings_impl.h"
#include "sync/impl/host_handles.h"
#include "sync/impl/profile_info_provider_impl.h"
#include "sync/impl/sync_actions_performer_impl.h"

namespace com::kurno::sync::capi {

// The objects backed by the host's C functions, as the table offers them.

// How those objects hand the host handles: the table's own handles, lists and texts.
std::shared_ptr<impl::HostHandles> tableHostHandles();

ObjectRef newClientDataProvider(void* getAllBookmarksCImpl, void* getAllBookmarksCImplUd,
                                void* getHistoryCImpl, void* getHistoryCImplUd, void* getTabsCImpl,
                                void* getTabsCImplUd, void* getAllPasswordsCImpl,
                                void* getAllPasswordsCImplUd);
ObjectRef newClientLogger(void* onLogEventCImpl, void* onLogEventCImplUd);
ObjectRef newClientSettings();
ObjectRef newProfileInfoProvider(void* getProfileIdCImpl, void* getProfileIdCImplUd,
                                 void* getProfileTokenCImpl, void* getProfileTokenCImplUd,
                                 void* getDeviceIdCImpl, void* getDeviceIdCImplUd);
ObjectRef newSyncActionsPerformer(void* applyBookmarkActionsCImpl, void* applyBookmarkActionsCImplUd,
                                  void* applyHistoryActionsCImpl, void* applyHistoryActionsCImplUd,
                                  void* applyPasswordActionsCImpl, void* applyPasswordActionsCImplUd);

// The per-site lists a desktop host does not keep: the shared empty list, which no host can add to.
ObjectRef noWebsites(const ObjectRef& self);
void logThroughHost(const ObjectRef& self, const ObjectRef& level, const std::string& message);

template <auto Member>
struct MemberOf;
template <class C, class R, class... A, R (C::*Member)(A...)>
struct MemberOf<Member> {
    using Class = C;
    using Argument = std::decay_t<std::tuple_element_t<0, std::tuple<A..., void>>>;
};
template <class C, class R, R (C::*Member)() const>
struct MemberOf<Member> {
    using Class = C;
};

// The host-backed object behind a handle; its operations change it or call the host, so it is
// reached as non-const. The handle keeps it alive for the entry.
template <class C>
C& hostBacked(const std::shared_ptr<const C>& object) {
    return const_cast<C&>(*object);
}

template <class E>
ObjectRef elementOf(const E& value) {
    if constexpr (util::DescribedEnum<E>) {
        return util::enumConstant(value);
    } else {
        return std::make_shared<const E>(value);
    }
}

template <class E>
ObjectRef readOnlyListOf(const std::vector<E>& values) {
    std::vector<ObjectRef> elements;
    elements.reserve(values.size());
    for (const auto& value : values) {
        elements.push_back(elementOf(value));
    }
    return std::make_shared<const ListObject>(false, std::move(elements));
}

// A member answering a list, its answer as a new read-only list.
template <auto Member, class... Args>
ObjectRef listedBy(const ObjectRef& self, Args... args) {
    using Class = typename MemberOf<Member>::Class;
    const auto object = as<Class>(self);
    return readOnlyListOf((hostBacked(object).*Member)(args...));
}

template <auto Member, class... Args>
auto answerOf(const ObjectRef& self, Args... args) {
    using Class = typename MemberOf<Member>::Class;
    const auto object = as<Class>(self);
    return (hostBacked(object).*Member)(args...);
}

// An applier given the host's list: every element must be an action of the applier's kind.
template <auto Member>
bool appliedBy(const ObjectRef& self, const ObjectRef& actions) {
    using Class = typename MemberOf<Member>::Class;
    using Action = typename MemberOf<Member>::Argument::value_type;
    const auto object = as<Class>(self);
    auto records = impl::recordsOf<Action>(as<ListObject>(actions)->elements(), "the actions");
    return (hostBacked(object).*Member)(std::move(records));
}

// A setter that takes its value and keeps nothing of it.
template <auto Setter, class Arg>
void ignoredSetting(const ObjectRef& self, Arg&& value) {
    using Class = typename MemberOf<Setter>::Class;
    using Value = typename MemberOf<Setter>::Argument;
    const auto object = as<Class>(self);
    (hostBacked(object).*Setter)(toField<Value>(std::forward<Arg>(value)));
}

}  // namespace com::kurno::sync::capi
