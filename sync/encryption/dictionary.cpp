/*
 * Gives each thread its own Dictionary and fills its word list lazily, at most once per instance,
 * from the compiled BIP-39 table.
 */
#include "sync/encryption/dictionary.h"

#include "sync/encryption/bip39_english_words.h"

namespace com::kurno::sync::encryption {

std::shared_ptr<Dictionary> Dictionary::instance() {
    // Built on this thread's first call; later calls on the same thread return the same pointer.
    thread_local const std::shared_ptr<Dictionary> threadInstance = std::make_shared<Dictionary>();
    return threadInstance;
}

const std::vector<std::string>& Dictionary::dictionary() const {
    // call_once keeps the fill single even when owners on other threads ask for the list
    // concurrently.
    std::call_once(built_, [this] { words_.assign(kBip39EnglishWords.begin(), kBip39EnglishWords.end()); });
    return words_;
}

}  // namespace com::kurno::sync::encryption
