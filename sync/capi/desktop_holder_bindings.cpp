/*
 * Builds SyncManagerHolder objects from a host's C function pointers and exposes the holder's
 * key-phrase words and remote devices as list objects. A mutex-guarded server setting is shared:
 * setServerOfNewHolders stores it, and each newSyncManagerHolder reads it once when it builds a
 * holder, so a change affects only holders made after it. Text elements from host lists are
 * checked to be TextObjects, and anything else fails with a PreconditionFailure that names what
 * was found.
 */
#include "sync/capi/desktop_holder_bindings.h"

#include <memory>
#include <mutex>

#include "sync/capi/list_object.h"
#include "sync/capi/text_object.h"

namespace com::kurno::sync::capi {
namespace {

// Guards serverOfNewHolders, which may be set on one thread while holders are made on another. It
// stays default-constructed until setServerOfNewHolders is called.
std::mutex serverMutex;
impl::ServerAccess serverOfNewHolders;

// Copies the value under the lock, so a holder gets one whole value even while a set is running.
impl::ServerAccess currentServer() {
    const std::lock_guard lock(serverMutex);
    return serverOfNewHolders;
}

// what is used only in the message, such as "id" or "word". A null element is reported as "null"
// instead of being dereferenced for its type name.
std::string textOfElement(const ObjectRef& element, const char* what) {
    const auto text = std::dynamic_pointer_cast<const TextObject>(element);
    if (!text) {
        throw PreconditionFailure(std::string("the host gave ") +
                                  (element ? element->type().qualifiedName() : std::string("null")) +
                                  " where a text " + what + " is expected");
    }
    return text->text();
}

}  // namespace

// Parameters come in function and user-data pairs. Only the last two, readString and freeString,
// have no user data of their own.
ObjectRef newSyncManagerHolder(
    void* getAllBookmarksCImpl, void* getAllBookmarksCImplUd, void* getHistoryCImpl, void* getHistoryCImplUd,
    void* getTabsCImpl, void* getTabsCImplUd, void* applyBookmarkActionsCImpl,
    void* applyBookmarkActionsCImplUd, void* applyHistoryActionsCImpl, void* applyHistoryActionsCImplUd,
    void* getProfileIdCImpl, void* getProfileIdCImplUd, void* getProfileTokenCImpl,
    void* getProfileTokenCImplUd, void* getDeviceIdCImpl, void* getDeviceIdCImplUd,
    void* getDeletedBookmarkIdsCImpl, void* getDeletedBookmarkIdsCImplUd, void* getRemovedHistoryIdsCImpl,
    void* getRemovedHistoryIdsCImplUd, void* getRemovedTabIdsCImpl, void* getRemovedTabIdsCImplUd,
    void* onRemoteDevicesUpdatedCImpl, void* onRemoteDevicesUpdatedCImplUd, void* onLogEventCImpl,
    void* onLogEventCImplUd, void* getAllPasswordsCImpl, void* getAllPasswordsCImplUd,
    void* applyPasswordActionsCImpl, void* applyPasswordActionsCImplUd, void* getCurrentUtcTimeMillisCImpl,
    void* getCurrentUtcTimeMillisCImplUd, void* getDatabaseDirectoryCImpl, void* getDatabaseDirectoryCImplUd,
    void* encryptCImpl, void* encryptCImplUd, void* decryptCImpl, void* decryptCImplUd,
    void* generatePublicKeyCImpl, void* generatePublicKeyCImplUd, void* readStringCImpl,
    void* freeStringCImpl) {
    // Aggregate initialisation is positional, so this order must follow the field order of
    // HolderCallbacks. A swapped pair would hand one host function another's user data.
    const impl::HolderCallbacks callbacks{
        getAllBookmarksCImpl,
        getAllBookmarksCImplUd,
        getHistoryCImpl,
        getHistoryCImplUd,
        getTabsCImpl,
        getTabsCImplUd,
        applyBookmarkActionsCImpl,
        applyBookmarkActionsCImplUd,
        applyHistoryActionsCImpl,
        applyHistoryActionsCImplUd,
        getProfileIdCImpl,
        getProfileIdCImplUd,
        getProfileTokenCImpl,
        getProfileTokenCImplUd,
        getDeviceIdCImpl,
        getDeviceIdCImplUd,
        getDeletedBookmarkIdsCImpl,
        getDeletedBookmarkIdsCImplUd,
        getRemovedHistoryIdsCImpl,
        getRemovedHistoryIdsCImplUd,
        getRemovedTabIdsCImpl,
        getRemovedTabIdsCImplUd,
        onRemoteDevicesUpdatedCImpl,
        onRemoteDevicesUpdatedCImplUd,
        onLogEventCImpl,
        onLogEventCImplUd,
        getAllPasswordsCImpl,
        getAllPasswordsCImplUd,
        applyPasswordActionsCImpl,
        applyPasswordActionsCImplUd,
        getCurrentUtcTimeMillisCImpl,
        getCurrentUtcTimeMillisCImplUd,
        getDatabaseDirectoryCImpl,
        getDatabaseDirectoryCImplUd,
        encryptCImpl,
        encryptCImplUd,
        decryptCImpl,
        decryptCImplUd,
        generatePublicKeyCImpl,
        generatePublicKeyCImplUd,
        readStringCImpl,
        freeStringCImpl,
    };
    // The holder turns id elements into text through this lambda, so a non-text id fails with the
    // "id" message.
    impl::HolderHost host{tableHostHandles(),
                          [](const ObjectRef& element) { return textOfElement(element, "id"); }};
    // The server is read here, once, when the holder is made.
    return std::make_shared<const impl::SyncManagerHolder>(std::move(host), callbacks, currentServer());
}

void setServerOfNewHolders(impl::ServerAccess server) {
    const std::lock_guard lock(serverMutex);
    serverOfNewHolders = std::move(server);
}

// Converts the whole list. The first non-text element throws, so no partial list of words is
// returned.
std::vector<std::string> wordsOf(const ObjectRef& list) {
    std::vector<std::string> words;
    for (const auto& element : as<ListObject>(list)->elements()) {
        words.push_back(textOfElement(element, "word"));
    }
    return words;
}

// Wraps each generated word in a new TextObject and returns them as a read-only list, the same
// shape textList builds.
ObjectRef holderKeyPhraseWords(const ObjectRef& self) {
    std::vector<ObjectRef> words;
    for (auto& word : holderOf(self).generateWordsForKeyPhrase()) {
        words.push_back(std::make_shared<const TextObject>(std::move(word)));
    }
    return std::make_shared<const ListObject>(false, std::move(words));
}

ObjectRef holderRemoteDevices(const ObjectRef& self) {
    return readOnlyListOf(holderOf(self).getRemoteDevices());
}

}  // namespace com::kurno::sync::capi
