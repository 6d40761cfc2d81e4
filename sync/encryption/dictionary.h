#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace com::kurno::sync::encryption {

// The words key phrases are drawn from. Each thread has its own instance, made on its first
// use; an owner that outlives the thread keeps the instance alive through its shared pointer.
class Dictionary {
public:
    static constexpr size_t kKeyPhraseLength = 7;

    // The calling thread's instance.
    static std::shared_ptr<Dictionary> instance();

    size_t keyPhraseLength() const { return kKeyPhraseLength; }
    // The BIP-39 English list, built once per instance on first access.
    const std::vector<std::string>& dictionary() const;

private:
    mutable std::once_flag built_;
    mutable std::vector<std::string> words_;
};

}  // namespace com::kurno::sync::encryption
