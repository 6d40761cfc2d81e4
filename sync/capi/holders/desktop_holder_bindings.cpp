/*
 * Builds desktop sync-manager holders for the table and converts between the host's list and text
 * objects and the holder's plain strings. One process-wide server setting, guarded by a mutex, is
 * read at the moment each holder is made, so changing it affects only holders made afterwards. An
 * element that is not a text object fails its entry with a PreconditionFailure that names the
 * element's type, or null.
 */
#include "sync/capi/holders/desktop_holder_bindings.h"

#include <memory>
#include <mutex>

#include "sync/capi/frame/list_object.h"
#include "sync/capi/frame/text_object.h"

namespace com::kurno::sync::capi {
namespace {

std::mutex serverMutex;
// Starts default-constructed; each new holder is given the value stored here at its creation.
impl::ServerAccess serverOfNewHolders;

impl::ServerAccess currentServer() {
    const std::lock_guard lock(serverMutex);
    return serverOfNewHolders;
}

// The what text only words the message, e.g. a non-text list element gives "the host gave <its
// type> where a text word is expected".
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

ObjectRef newSyncManagerHolder(const impl::HolderCallbacks& callbacks) {
    impl::HolderHost host{tableHostHandles(),
                          [](const ObjectRef& element) { return textOfElement(element, "id"); }};
    // The server is read under the lock, so a concurrent setServerOfNewHolders gives this holder
    // either the old or the new server, not a half-written one.
    return std::make_shared<const impl::SyncManagerHolder>(std::move(host), callbacks, currentServer());
}

void setServerOfNewHolders(impl::ServerAccess server) {
    const std::lock_guard lock(serverMutex);
    serverOfNewHolders = std::move(server);
}

std::vector<std::string> wordsOf(const ObjectRef& list) {
    std::vector<std::string> words;
    for (const auto& element : as<ListObject>(list)->elements()) {
        words.push_back(textOfElement(element, "word"));
    }
    return words;
}

ObjectRef holderKeyPhraseWords(const ObjectRef& self) {
    std::vector<ObjectRef> words;
    // Each word is moved out of the holder's vector into its own text object, so the list keeps
    // the holder's order.
    for (auto& word : holderOf(self).generateWordsForKeyPhrase()) {
        words.push_back(std::make_shared<const TextObject>(std::move(word)));
    }
    return std::make_shared<const ListObject>(false, std::move(words));
}

ObjectRef holderRemoteDevices(const ObjectRef& self) {
    return readOnlyListOf(holderOf(self).getRemoteDevices());
}

}  // namespace com::kurno::sync::capi
