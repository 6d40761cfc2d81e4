#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "sync/capi/frame/entry_frame.h"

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

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// One converted argument as the record field of type F: handles become the enumeration constant
// or the record they stand for (NULL the absent value where F admits one); values pass as they are.
template <class F, class Arg>
F toField(Arg&& arg) {
    if constexpr (std::is_same_v<std::decay_t<Arg>, ObjectRef>) {
        if constexpr (IsOptional<F>::value) {
            if (!arg) return std::nullopt;
            return toField<typename F::value_type>(std::forward<Arg>(arg));
        } else if constexpr (util::DescribedEnum<F>) {
            return enumArg<F>(arg);
        } else {
            return *as<F>(arg);
        }
    } else {
        return F(std::forward<Arg>(arg));
    }
}

template <class R, size_t I>
using FieldValue = typename std::decay_t<decltype(std::get<I>(R::fields()))>::Value;

template <class R, class Tuple, size_t... I>
ObjectRef constructFrom(Tuple&& args, std::index_sequence<I...>) {
    return std::make_shared<const R>(toField<FieldValue<R, I>>(std::get<I>(std::forward<Tuple>(args)))...);
}

// A record from its fields in declared order, as the table's constructors take them.
template <class R, class... Args>
ObjectRef constructRecord(Args&&... args) {
    return constructFrom<R>(std::forward_as_tuple(std::forward<Args>(args)...),
                            std::index_sequence_for<Args...>{});
}

template <class T, class... Args>
ObjectRef construct(Args&&... args) {
    return std::make_shared<const T>(std::forward<Args>(args)...);
}

// The all-fields copy reads nothing of the receiver but its class.
template <class R, class... Args>
ObjectRef copyRecord(const ObjectRef& self, Args&&... args) {
    as<R>(self);
    return constructRecord<R>(std::forward<Args>(args)...);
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
