#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "sync/capi/frame/handle.h"
#include "sync/capi/frame/host_text.h"
#include "sync/data/model/enum_constant.h"

namespace com::kurno::sync::capi {

// A broken precondition of an entry: a NULL where a value is required, a handle of the wrong
// class or box kind, an index out of range, a read-only list given to add to.
class PreconditionFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Marks the calling thread as inside the library for one entry; the first entry of a thread
// sets up its state, later entries find it present.
class EntryScope {
public:
    EntryScope() noexcept;
    ~EntryScope();
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;
};

// Around a call of a host function: the thread counts as outside the library meanwhile, so the
// host may call entries again from inside it.
class HostCallScope {
public:
    HostCallScope() noexcept;
    ~HostCallScope();
    HostCallScope(const HostCallScope&) = delete;
    HostCallScope& operator=(const HostCallScope&) = delete;
};

// How many entries the calling thread is inside (0 outside the library or inside a host call).
int entryDepth() noexcept;

// The one ERROR line of a failed entry. Never throws.
void logEntryFailure(std::string_view member, std::string_view reason) noexcept;
void logEntryFailure(std::string_view member, const std::exception_ptr& failure) noexcept;

// The value an entry returns when it fails: false, 0, NULL text, a handle with NULL `ref`.
template <class R>
R failureValue() noexcept {
    if constexpr (!std::is_void_v<R>) {
        return R{};
    }
}

// A member's own failure value (an enumeration constant, an empty list), where its result kind's
// default would tell the host less. Should making it fail too, the default stands in.
template <class R, class Failure>
R failureValue(Failure&& failure) noexcept {
    try {
        return std::forward<Failure>(failure)();
    } catch (...) {
        return failureValue<R>();
    }
}

// Runs an entry's body inside the frame: no failure leaves as anything but the failure value,
// and `report` writes the one line the failure gets.
template <class R, class Report, class Body, class Failure>
R runEntryReportedBy(Report&& report, Body&& body, Failure&& failure) noexcept {
    EntryScope scope;
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        std::forward<Report>(report)(std::current_exception());
    }
    return failureValue<R>(std::forward<Failure>(failure));
}

template <class R, class Body, class Failure>
R runEntry(std::string_view member, Body&& body, Failure&& failure) noexcept {
    return runEntryReportedBy<R>(
        [member](const std::exception_ptr& error) noexcept { logEntryFailure(member, error); },
        std::forward<Body>(body), std::forward<Failure>(failure));
}

template <class R, class Body>
R runEntry(std::string_view member, Body&& body) noexcept {
    return runEntry<R>(member, std::forward<Body>(body), [] { return failureValue<R>(); });
}

// The entry of a member whose operation is not part of this build yet.
template <class R, class Failure>
R unbound(std::string_view member, Failure&& failure) noexcept {
    EntryScope scope;
    logEntryFailure(member, "not available in this build");
    return failureValue<R>(std::forward<Failure>(failure));
}

template <class R>
R unbound(std::string_view member) noexcept {
    return unbound<R>(member, [] { return failureValue<R>(); });
}

// ---- arguments
inline bool inBool(uint8_t value) noexcept {
    return (value & 1U) != 0;
}

std::string inText(const char* text, std::string_view name);
std::optional<std::string> inOptionalText(const char* text);

// The object behind a handle argument, as a reference of the entry's own: the entry keeps the
// object alive until it returns, whatever releases the handle meanwhile (the host from inside a
// callback of the call, or another thread).
ObjectRef inRef(void* ref, std::string_view name);
ObjectRef inOptionalRef(void* ref);

inline const util::TypeInfo* inType(const void* type) noexcept {
    return static_cast<const util::TypeInfo*>(type);
}

// The object as T: a handle of another class is a precondition failure, never a bad cast.
template <class T>
std::shared_ptr<const T> as(const ObjectRef& object) {
    auto typed = std::dynamic_pointer_cast<const T>(object);
    if (!typed) {
        throw PreconditionFailure("a handle of " + object->type().qualifiedName() +
                                  " where another class is expected");
    }
    return typed;
}

template <util::DescribedEnum E>
E enumArg(const ObjectRef& object) {
    const auto constant = as<util::EnumConstant>(object);
    if (&constant->type() != &util::enumType<E>()) {
        throw PreconditionFailure("a constant of " + constant->type().qualifiedName() + " where " +
                                  std::string(util::EnumDescriptor<E>::qualifiedName) + " is expected");
    }
    return static_cast<E>(constant->ordinal());
}

// ---- results
inline bool outBool(bool value) noexcept {
    return value;
}

inline const char* outText(std::string_view text) {
    return encodeHostText(text);
}
inline const char* outText(const std::string& text) {
    return encodeHostText(text);
}
inline const char* outText(const std::optional<std::string>& text) {
    return text ? encodeHostText(*text) : nullptr;
}

template <class Handle, class T>
Handle outRef(std::shared_ptr<T> object) {
    return Handle{newHandle(ObjectRef(std::move(object)))};
}

template <class Handle, util::DescribedEnum E>
Handle outRef(E constant) {
    return Handle{newHandle(util::enumConstant(constant))};
}

// A record held by value inside another crosses as a new shared copy.
template <class Handle, class Record>
requires std::is_base_of_v<util::Object, Record> Handle outRef(const Record& record) {
    return Handle{newHandle(std::make_shared<const Record>(record))};
}

template <class Handle, class T>
Handle outRef(const std::optional<T>& value) {
    return value ? outRef<Handle>(*value) : Handle{nullptr};
}

}  // namespace com::kurno::sync::capi
