#include "dogear/result_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kurno::dogear {
namespace {

void* allocate(size_t bytes) {
    void* memory = std::calloc(1, bytes == 0 ? 1 : bytes);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

const char* copyText(const std::string& text) {
    auto* copy = static_cast<char*>(allocate(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    return copy;
}

const char* copyText(const std::optional<std::string>& text) {
    return text ? copyText(*text) : nullptr;
}

void freeText(const char* text) {
    std::free(const_cast<char*>(text));
}

void fillNode(dogear_merged_node& node, const MergedItem& item) {
    node.guid = copyText(item.guid);
    node.merge_state = item.state;
    node.kind = item.isFolder ? DogearKindFolder : DogearKindBookmark;
    node.title = copyText(item.title);
    node.url = copyText(item.url);
    node.old_local_guid = copyText(item.oldLocalGuid);
    node.old_remote_guid = nullptr;
}

const char* const* copyGuids(const std::vector<std::string>& guids) {
    if (guids.empty()) {
        return nullptr;
    }
    auto* array = static_cast<const char**>(allocate(guids.size() * sizeof(const char*)));
    for (size_t i = 0; i < guids.size(); ++i) {
        array[i] = copyText(guids[i]);
    }
    return array;
}

void freeGuids(const char* const* guids, int64_t count) {
    if (guids == nullptr) {
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        freeText(guids[i]);
    }
    std::free(const_cast<const char**>(guids));
}

void freeNodeTexts(const dogear_merged_node& node) {
    freeText(node.guid);
    freeText(node.title);
    freeText(node.url);
    freeText(node.old_local_guid);
    freeText(node.old_remote_guid);
}

}  // namespace

dogear_merge_result buildResult(const MergedTree& tree) {
    dogear_merge_result result{};
    try {
        std::vector<std::pair<int, dogear_merged_node*>> pending{{MergedTree::kRoot, &result.root}};
        while (!pending.empty()) {
            const auto [index, node] = pending.back();
            pending.pop_back();
            const MergedItem& item = tree.items[static_cast<size_t>(index)];
            fillNode(*node, item);
            if (item.children.empty()) {
                continue;
            }
            auto* children =
                static_cast<dogear_merged_node*>(allocate(item.children.size() * sizeof(dogear_merged_node)));
            node->children = children;
            node->children_count = static_cast<int64_t>(item.children.size());
            for (size_t i = 0; i < item.children.size(); ++i) {
                pending.emplace_back(item.children[i], &children[i]);
            }
        }
        result.local_deletions = copyGuids(tree.localDeletions);
        result.local_deletions_count = static_cast<int64_t>(tree.localDeletions.size());
        result.remote_deletions = copyGuids(tree.remoteDeletions);
        result.remote_deletions_count = static_cast<int64_t>(tree.remoteDeletions.size());
        result.has_unmerged_nodes = tree.hasUnmergedNodes;
    } catch (...) {
        // Nodes not yet filled are zeroed, so everything built so far can be freed.
        releaseResult(result);
        throw;
    }
    return result;
}

void releaseResult(dogear_merge_result& result) {
    freeNodeTexts(result.root);
    std::vector<std::pair<const dogear_merged_node*, int64_t>> pending;
    if (result.root.children != nullptr) {
        pending.emplace_back(result.root.children, result.root.children_count);
    }
    while (!pending.empty()) {
        const auto [array, count] = pending.back();
        pending.pop_back();
        for (int64_t i = 0; i < count; ++i) {
            freeNodeTexts(array[i]);
            if (array[i].children != nullptr) {
                pending.emplace_back(array[i].children, array[i].children_count);
            }
        }
        std::free(const_cast<dogear_merged_node*>(array));
    }
    freeGuids(result.local_deletions, result.local_deletions_count);
    freeGuids(result.remote_deletions, result.remote_deletions_count);
    result = dogear_merge_result{};
}

}  // namespace kurno::dogear
