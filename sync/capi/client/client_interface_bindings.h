#pragma once

#include <string>
#include <utility>

#include "sync/capi/frame/entry_frame.h"
#include "sync/capi/holders/host_backed_bindings.h"
#include "sync/client/client_logger.h"

namespace com::kurno::sync::capi {

// The client interfaces as the table offers them. A member has no body of its own: it calls the
// operation on whatever object the handle refers to, a host-backed one or any other
// implementation, and answers what that object answers. The list, answer and applier members
// reuse listedBy, answerOf and appliedBy with the interface's own operations.

// A property setter of an interface: the object decides what it keeps of the value.
template <auto Setter, class Arg>
void settingWrittenBy(const ObjectRef& self, Arg&& value) {
    using Class = typename MemberOf<Setter>::Class;
    using Value = typename MemberOf<Setter>::Argument;
    const auto object = as<Class>(self);
    (hostBacked(object).*Setter)(toField<Value>(std::forward<Arg>(value)));
}

// Hands one event to the logger object; printing the library's own line is not this member's work.
void logEventThrough(const ObjectRef& self, const ObjectRef& level, const std::string& message);

}  // namespace com::kurno::sync::capi
