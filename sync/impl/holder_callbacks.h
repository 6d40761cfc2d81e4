#pragma once

#include <array>
#include <cstddef>

namespace com::kurno::sync::impl {

// The 42 pointers a desktop host gives its holder, in the order it gives them: 20 pairs of a C
// function and the user data that goes back as its first argument, then the reader and the
// releaser of a cipher result. This list is the only place that names them all: the holder's
// fields below, the parameters of the table's SyncManagerHolder.create (its generator reads them
// from here) and every caller that passes them on one by one are made from it.
#define KURNO_HOLDER_CALLBACKS(X)     \
    X(getAllBookmarksCImpl)           \
    X(getAllBookmarksCImplUd)         \
    X(getHistoryCImpl)                \
    X(getHistoryCImplUd)              \
    X(getTabsCImpl)                   \
    X(getTabsCImplUd)                 \
    X(applyBookmarkActionsCImpl)      \
    X(applyBookmarkActionsCImplUd)    \
    X(applyHistoryActionsCImpl)       \
    X(applyHistoryActionsCImplUd)     \
    X(getProfileIdCImpl)              \
    X(getProfileIdCImplUd)            \
    X(getProfileTokenCImpl)           \
    X(getProfileTokenCImplUd)         \
    X(getDeviceIdCImpl)               \
    X(getDeviceIdCImplUd)             \
    X(getDeletedBookmarkIdsCImpl)     \
    X(getDeletedBookmarkIdsCImplUd)   \
    X(getRemovedHistoryIdsCImpl)      \
    X(getRemovedHistoryIdsCImplUd)    \
    X(getRemovedTabIdsCImpl)          \
    X(getRemovedTabIdsCImplUd)        \
    X(onRemoteDevicesUpdatedCImpl)    \
    X(onRemoteDevicesUpdatedCImplUd)  \
    X(onLogEventCImpl)                \
    X(onLogEventCImplUd)              \
    X(getAllPasswordsCImpl)           \
    X(getAllPasswordsCImplUd)         \
    X(applyPasswordActionsCImpl)      \
    X(applyPasswordActionsCImplUd)    \
    X(getCurrentUtcTimeMillisCImpl)   \
    X(getCurrentUtcTimeMillisCImplUd) \
    X(getDatabaseDirectoryCImpl)      \
    X(getDatabaseDirectoryCImplUd)    \
    X(encryptCImpl)                   \
    X(encryptCImplUd)                 \
    X(decryptCImpl)                   \
    X(decryptCImplUd)                 \
    X(generatePublicKeyCImpl)         \
    X(generatePublicKeyCImplUd)       \
    X(readStringCImpl)                \
    X(freeStringCImpl)

// Stored as given; nothing is checked until an operation needs it. Braces with the pointers in
// the list's order make one.
struct HolderCallbacks {
#define KURNO_HOLDER_CALLBACK_FIELD(name) void* name = nullptr;
    KURNO_HOLDER_CALLBACKS(KURNO_HOLDER_CALLBACK_FIELD)
#undef KURNO_HOLDER_CALLBACK_FIELD
};

#define KURNO_HOLDER_CALLBACK_COUNTED(name) +1
inline constexpr std::size_t kHolderCallbackCount = 0 KURNO_HOLDER_CALLBACKS(KURNO_HOLDER_CALLBACK_COUNTED);
#undef KURNO_HOLDER_CALLBACK_COUNTED

// The pointers in the list's order, for a function that takes them one by one:
// std::apply(create, pointersOf(callbacks)).
inline std::array<void*, kHolderCallbackCount> pointersOf(const HolderCallbacks& callbacks) {
#define KURNO_HOLDER_CALLBACK_OF(name) callbacks.name,
    return {KURNO_HOLDER_CALLBACKS(KURNO_HOLDER_CALLBACK_OF)};
#undef KURNO_HOLDER_CALLBACK_OF
}

}  // namespace com::kurno::sync::impl
