#include "dogear/text_arena.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kurno::dogear {

TextArena::~TextArena() {
    if (first_ != nullptr) {
        freeChain(payload(first_));
    }
}

const char* TextArena::copy(const char* text, size_t length) {
    if (static_cast<size_t>(end_ - cursor_) <= length) {
        addBlock(length + 1);
    }
    char* out = cursor_;
    std::memcpy(out, text, length);
    out[length] = '\0';
    cursor_ += length + 1;
    return out;
}

const char* TextArena::firstText() const {
    return first_ == nullptr ? nullptr : payload(first_);
}

void TextArena::release() {
    first_ = last_ = nullptr;
    cursor_ = end_ = nullptr;
}

void TextArena::freeChain(const char* firstText) {
    Block* block =
        firstText == nullptr ? nullptr : reinterpret_cast<Block*>(const_cast<char*>(firstText)) - 1;
    while (block != nullptr) {
        Block* next = block->next;
        ::operator delete(block);
        block = next;
    }
}

// Blocks grow geometrically up to a bound, so small merges stay small and large ones make few
// allocations while wasting at most the unused tail of the last block.
void TextArena::addBlock(size_t atLeast) {
    const size_t bytes = std::max(nextBlockBytes_, atLeast);
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + bytes));
    block->next = nullptr;
    (last_ == nullptr ? first_ : last_->next) = block;
    last_ = block;
    cursor_ = payload(block);
    end_ = cursor_ + bytes;
    nextBlockBytes_ = std::min(nextBlockBytes_ * 2, kLargestBlockBytes);
}

}  // namespace kurno::dogear
