#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace com::kurno::sync::platform {

// The body of a reply as libcurl hands it over, read by read, up to a cap. It grows in blocks of
// its own, so that taking in a read never copies what it holds: a contiguous buffer that doubles
// holds its old and its new storage at once, some three times the cap just before it refuses a
// reply that never announced its length. The blocks together never hold more than the cap.
class ReplyBuffer {
public:
    explicit ReplyBuffer(size_t maxBytes) : maxBytes_(maxBytes) {}

    // Takes in one read; takes nothing and answers false when the body would pass the cap.
    bool append(const char* data, size_t length);

    // The body in one text; each block goes once it is copied, and the buffer is left empty.
    std::string take();

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t capacity = 0;
        size_t size = 0;
    };

    void addBlock();

    size_t maxBytes_;
    std::vector<Block> blocks_;
    size_t size_ = 0;      // the body's bytes held
    size_t reserved_ = 0;  // the blocks' capacity
};

}  // namespace com::kurno::sync::platform
