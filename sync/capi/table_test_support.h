#pragma once

#include <string>

#include "libkurnosync_api.h"

// What the C interface's tests share: the table as a host sees it, and owners that release
// every handle and text the library hands out.
namespace com::kurno::sync::capi::test_support {

inline const libkurnosync_ExportedSymbols& api() {
    return *libkurnosync_symbols();
}
inline const auto& kUtil() {
    return api().root.com.kurno.sync.util;
}
inline const auto& kData() {
    return api().root.com.kurno.sync.data;
}

// A host's C function as the table takes it: an untyped pointer.
template <class F>
void* cFunction(F* function) {
    return reinterpret_cast<void*>(function);
}

// Owns a handle the library returned, so that every test releases all it got.
class Owned {
public:
    explicit Owned(void* ref) : ref_(ref) {}
    template <class Handle>
    explicit Owned(Handle handle) : ref_(handle.ref) {}
    ~Owned() { api().DisposeStablePointer(ref_); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    void* ref() const { return ref_; }
    // Hands the handle to the caller, who releases it.
    void* release() {
        void* ref = ref_;
        ref_ = nullptr;
        return ref;
    }
    template <class Handle>
    Handle as() const {
        return Handle{ref_};
    }

private:
    void* ref_;
};

// Copies a text the library returned and releases it; "<NULL>" for none.
inline std::string take(const char* text) {
    std::string out = text == nullptr ? std::string("<NULL>") : std::string(text);
    api().DisposeString(text);
    return out;
}

inline std::string textOf(void* ref) {
    return take(kUtil().objectToString(libkurnosync_kref_Any{ref}));
}

}  // namespace com::kurno::sync::capi::test_support
