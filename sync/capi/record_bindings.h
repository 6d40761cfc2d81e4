#pragma once

#include <memory>
#include <string>
#include <utility>

#include "sync/capi/entry_frame.h"

namespace com::kurno::sync::capi {

// The members every record offers through the table, written once for all records.

template <auto Getter>
struct GetterClass;
template <class C, class R, R (C::*Getter)() const>
struct GetterClass<Getter> {
    using type = C;
};
template <class C, class R, R (C::*Getter)() const noexcept>
struct GetterClass<Getter> {
    using type = C;
};

template <class R, class... Args>
ObjectRef construct(Args&&... args) {
    return std::make_shared<const R>(std::forward<Args>(args)...);
}

// The all-fields copy reads nothing of the receiver but its class.
template <class R, class... Args>
ObjectRef copyRecord(const ObjectRef& self, Args&&... args) {
    as<R>(self);
    return construct<R>(std::forward<Args>(args)...);
}

// The handle keeps the object, so a reference into it stays valid until the result is converted.
template <auto Getter>
decltype(auto) property(const ObjectRef& self) {
    using Class = typename GetterClass<Getter>::type;
    return (static_cast<const Class&>(*as<Class>(self)).*Getter)();
}

template <class R, size_t Index>
decltype(auto) component(const ObjectRef& self) {
    return static_cast<const R&>(*as<R>(self)).template component<Index>();
}

template <class R>
bool equalsOf(const ObjectRef& self, const ObjectRef& other) {
    const auto record = as<R>(self);
    return other != nullptr && record->equals(*other);
}

template <class R>
int32_t hashCodeOf(const ObjectRef& self) {
    return as<R>(self)->hashCode();
}

template <class R>
std::string textOf(const ObjectRef& self) {
    return as<R>(self)->toString();
}

template <auto Constant>
ObjectRef enumEntry() {
    return util::enumConstant(Constant);
}

}  // namespace com::kurno::sync::capi
