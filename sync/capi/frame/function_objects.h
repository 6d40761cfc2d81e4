#pragma once

#include <functional>
#include <utility>

#include "sync/capi/frame/handle.h"

namespace com::kurno::sync::capi {

// The function objects behind the Function0 and Function1 handles that some members take (a time
// source, an operation's completion). No entry makes one; a host that drives those members from
// C++ makes them here.
class Function0Object final : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.util.Function0", util::Object)

    explicit Function0Object(std::function<ObjectRef()> body) : body_(std::move(body)) {}
    ObjectRef invoke() const { return body_(); }

private:
    std::function<ObjectRef()> body_;
};

class Function1Object final : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.util.Function1", util::Object)

    explicit Function1Object(std::function<ObjectRef(const ObjectRef&)> body) : body_(std::move(body)) {}
    ObjectRef invoke(const ObjectRef& argument) const { return body_(argument); }

private:
    std::function<ObjectRef(const ObjectRef&)> body_;
};

}  // namespace com::kurno::sync::capi
