#pragma once

#include <cstddef>

namespace kurno::dogear {

// Every text a merge keeps, copied once into a chain of blocks that never move: the merge
// refers to texts by pointer, and a finished result takes the whole chain over, so that what
// the result points to is never copied again.
class TextArena {
public:
    TextArena() = default;
    ~TextArena();
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A NUL-terminated copy of length bytes of text.
    const char* copy(const char* text, size_t length);

    // The first text ever copied: it identifies the chain for freeChain.
    const char* firstText() const;
    // Hands the chain over to whoever frees it through freeChain(firstText()).
    void release();
    static void freeChain(const char* firstText);

private:
    struct Block {
        Block* next;
    };
    static constexpr size_t kFirstBlockBytes = 16 * 1024;
    static constexpr size_t kLargestBlockBytes = 512 * 1024;

    void addBlock(size_t atLeast);
    static char* payload(Block* block) { return reinterpret_cast<char*>(block + 1); }

    Block* first_ = nullptr;
    Block* last_ = nullptr;
    char* cursor_ = nullptr;
    char* end_ = nullptr;
    size_t nextBlockBytes_ = kFirstBlockBytes;
};

}  // namespace kurno::dogear
