#pragma once

namespace com::kurno::sync::impl {

// The 42 pointers a desktop host gives its holder, in the order it gives them: 20 pairs of a C
// function and the user data that goes back as its first argument, then the reader and the
// releaser of a cipher result. Stored as given; nothing is checked until an operation needs it.
struct HolderCallbacks {
    void* getAllBookmarksCImpl = nullptr;
    void* getAllBookmarksCImplUd = nullptr;
    void* getHistoryCImpl = nullptr;
    void* getHistoryCImplUd = nullptr;
    void* getTabsCImpl = nullptr;
    void* getTabsCImplUd = nullptr;
    void* applyBookmarkActionsCImpl = nullptr;
    void* applyBookmarkActionsCImplUd = nullptr;
    void* applyHistoryActionsCImpl = nullptr;
    void* applyHistoryActionsCImplUd = nullptr;
    void* getProfileIdCImpl = nullptr;
    void* getProfileIdCImplUd = nullptr;
    void* getProfileTokenCImpl = nullptr;
    void* getProfileTokenCImplUd = nullptr;
    void* getDeviceIdCImpl = nullptr;
    void* getDeviceIdCImplUd = nullptr;
    void* getDeletedBookmarkIdsCImpl = nullptr;
    void* getDeletedBookmarkIdsCImplUd = nullptr;
    void* getRemovedHistoryIdsCImpl = nullptr;
    void* getRemovedHistoryIdsCImplUd = nullptr;
    void* getRemovedTabIdsCImpl = nullptr;
    void* getRemovedTabIdsCImplUd = nullptr;
    void* onRemoteDevicesUpdatedCImpl = nullptr;
    void* onRemoteDevicesUpdatedCImplUd = nullptr;
    void* onLogEventCImpl = nullptr;
    void* onLogEventCImplUd = nullptr;
    void* getAllPasswordsCImpl = nullptr;
    void* getAllPasswordsCImplUd = nullptr;
    void* applyPasswordActionsCImpl = nullptr;
    void* applyPasswordActionsCImplUd = nullptr;
    void* getCurrentUtcTimeMillisCImpl = nullptr;
    void* getCurrentUtcTimeMillisCImplUd = nullptr;
    void* getDatabaseDirectoryCImpl = nullptr;
    void* getDatabaseDirectoryCImplUd = nullptr;
    void* encryptCImpl = nullptr;
    void* encryptCImplUd = nullptr;
    void* decryptCImpl = nullptr;
    void* decryptCImplUd = nullptr;
    void* generatePublicKeyCImpl = nullptr;
    void* generatePublicKeyCImplUd = nullptr;
    void* readStringCImpl = nullptr;
    void* freeStringCImpl = nullptr;
};

}  // namespace com::kurno::sync::impl
