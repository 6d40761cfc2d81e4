/*
 * Allocates and frees the memory behind a merge result. One raw block carries the node array
 * followed by both deletion-guid arrays, and releaseResult finds it again through the root's
 * children pointer and the text chain through the root's guid.
 */
#include "dogear/result_memory.h"

#include <new>
#include <stdexcept>

#include "dogear/text_arena.h"

namespace kurno::dogear {

ResultBlock allocateResultBlock(size_t nodes, size_t localDeletions, size_t remoteDeletions) {
    // The pointer arrays start right after the last node, so the node size must keep them aligned.
    static_assert(sizeof(dogear_merged_node) % alignof(const char*) == 0);
    constexpr size_t kMaxItems = SIZE_MAX / 2 / sizeof(dogear_merged_node);
    if (nodes > kMaxItems || localDeletions > kMaxItems || remoteDeletions > kMaxItems) {
        throw std::length_error("merge result too large");
    }
    const size_t bytes =
        nodes * sizeof(dogear_merged_node) + (localDeletions + remoteDeletions) * sizeof(const char*);
    void* block = ::operator new(bytes == 0 ? 1 : bytes);
    auto* nodeArray = static_cast<dogear_merged_node*>(block);
    auto* guidArrays = reinterpret_cast<const char**>(nodeArray + nodes);
    // An empty deletion list gets a null pointer rather than one into the block.
    return ResultBlock{nodeArray, localDeletions == 0 ? nullptr : guidArrays,
                       remoteDeletions == 0 ? nullptr : guidArrays + localDeletions};
}

void releaseResult(dogear_merge_result& result) {
    ::operator delete(const_cast<dogear_merged_node*>(result.root.children));
    // The root's guid is the first text of the chain, so freeing from it releases every result
    // text.
    TextArena::freeChain(result.root.guid);
    result = dogear_merge_result{};
}

}  // namespace kurno::dogear
