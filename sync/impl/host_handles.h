#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sync/data/model/object.h"

namespace com::kurno::sync::impl {

using ObjectRef = std::shared_ptr<const util::Object>;

// A host function that cannot be called or whose answer cannot be used: the operation that needed
// it fails, and whoever drove it reports that.
class HostFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The handles the host is given. The C interface above makes them; the host-backed objects only
// pass them on, so this layer never depends on how a handle is built.
class HostHandles {
public:
    virtual ~HostHandles() = default;

    // A handle of a new empty list the host fills through the table while it is called.
    virtual void* newFillableList() = 0;
    // What the host added to a list made by newFillableList, in the order it added it.
    virtual std::vector<ObjectRef> filledElements(void* list) = 0;
    virtual void* handleOfList(std::vector<ObjectRef> elements) = 0;
    virtual void* handleOfText(std::string text) = 0;
    virtual void release(void* handle) noexcept = 0;
    // Runs one call of a host function; the host may call the table again from inside it.
    virtual void aroundHostCall(const std::function<void()>& call) = 0;
};

// A handle made for one host call, released when the call is over.
class CallHandle {
public:
    CallHandle(HostHandles& handles, void* handle) : handles_(handles), handle_(handle) {}
    ~CallHandle() { handles_.release(handle_); }
    CallHandle(const CallHandle&) = delete;
    CallHandle& operator=(const CallHandle&) = delete;
    void* get() const { return handle_; }

private:
    HostHandles& handles_;
    void* handle_;
};

// The host's pointers arrive untyped; the conversion through an integer is what POSIX guarantees
// for pointers obtained from dlsym and the like.
template <class F>
F hostFunctionOf(void* pointer) {
    return reinterpret_cast<F>(reinterpret_cast<uintptr_t>(pointer));
}

// A host function the operation needs: NULL fails that operation only.
inline void requireHostFunction(const void* function, std::string_view name) {
    if (function == nullptr) throw HostFailure("the host function " + std::string(name) + " is NULL");
}

// One host function with its user data, as the host gave them. F is the function's C type; the
// user data goes back as its first argument, unchanged.
template <class F>
class HostFunction {
public:
    HostFunction(std::string_view name, void* function, void* userData)
        : name_(name), function_(function), userData_(userData) {}

    template <class... Args>
    auto call(HostHandles& handles, Args... args) const {
        requireHostFunction(function_, name_);
        const auto function = hostFunctionOf<F>(function_);
        using Result = decltype(function(userData_, args...));
        if constexpr (std::is_void_v<Result>) {
            handles.aroundHostCall([&] { function(userData_, args...); });
        } else {
            Result result{};
            handles.aroundHostCall([&] { result = function(userData_, args...); });
            return result;
        }
    }

    const std::string& name() const { return name_; }
    void* function() const { return function_; }
    void* userData() const { return userData_; }

private:
    std::string name_;
    void* function_;
    void* userData_;
};

// The record behind each element of a list the host built, checked to be of class R.
template <class R>
std::vector<R> recordsOf(const std::vector<ObjectRef>& elements, std::string_view operation) {
    std::vector<R> records;
    records.reserve(elements.size());
    for (const auto& element : elements) {
        const auto* record = dynamic_cast<const R*>(element.get());
        if (record == nullptr) {
            throw HostFailure(std::string(operation) + ": the host added " +
                              (element ? element->type().qualifiedName() : std::string("null")) + " where " +
                              R::staticType().qualifiedName() + " is expected");
        }
        records.push_back(*record);
    }
    return records;
}

// New shared copies of the engine's records, for a list handle.
template <class R>
std::vector<ObjectRef> objectsOf(const std::vector<R>& records) {
    std::vector<ObjectRef> objects;
    objects.reserve(records.size());
    for (const auto& record : records) {
        objects.push_back(std::make_shared<const R>(record));
    }
    return objects;
}

}  // namespace com::kurno::sync::impl
