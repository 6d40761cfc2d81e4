#include "sync/platform/reply_buffer.h"

#include <algorithm>
#include <cstring>

namespace com::kurno::sync::platform {

namespace {

// A small reply takes one small block; a large one takes blocks that double up to a size that
// keeps their count low without reserving much past the body.
constexpr size_t kFirstBlockBytes = size_t{16} << 10;
constexpr size_t kLargestBlockBytes = size_t{1} << 20;

}  // namespace

bool ReplyBuffer::append(const char* data, size_t length) {
    if (length > maxBytes_ - size_) return false;
    while (length > 0) {
        if (blocks_.empty() || blocks_.back().size == blocks_.back().capacity) addBlock();
        Block& block = blocks_.back();
        const size_t taken = std::min(length, block.capacity - block.size);
        std::memcpy(block.bytes.get() + block.size, data, taken);
        block.size += taken;
        size_ += taken;
        data += taken;
        length -= taken;
    }
    return true;
}

// Called only while the body is below the cap, so the block is never empty.
void ReplyBuffer::addBlock() {
    const size_t wanted =
        blocks_.empty() ? kFirstBlockBytes : std::min(blocks_.back().capacity * 2, kLargestBlockBytes);
    const size_t capacity = std::min(wanted, maxBytes_ - reserved_);
    blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
    reserved_ += capacity;
}

std::string ReplyBuffer::take() {
    std::string body;
    body.reserve(size_);
    for (Block& block : blocks_) {
        body.append(block.bytes.get(), block.size);
        block.bytes.reset();
    }
    blocks_.clear();
    size_ = 0;
    reserved_ = 0;
    return body;
}

}  // namespace com::kurno::sync::platform
