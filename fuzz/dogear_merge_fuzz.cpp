// The merge library's C interface with hostile trees: the bytes are a program of adds and
// deletions on both sides (cycles, repeated guids, missing parents, items under bookmarks, deep
// chains, huge texts, null and structure guids, unknown destinations), then one merge. The
// result must be one well-formed tree in which no guid appears twice and nothing appears that
// was not given; when nothing was refused, every given guid ends up exactly once, in the tree or
// in one deletion list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dogear/dogear.h"
#include "fuzz/fuzz_checks.h"

namespace {

using kurno::fuzz::FuzzInput;
using kurno::fuzz::require;

constexpr size_t kPoolSize = 24;
constexpr size_t kMaxOperations = 4096;
constexpr size_t kMaxChain = 3000;
constexpr size_t kMaxHugeText = 64 << 10;
// Per input, so that one run stays fast: chained folders, and bytes of huge texts.
constexpr size_t kChainBudget = 6000;
constexpr size_t kHugeTextBudget = 128 << 10;

bool isStructureGuid(const std::string& guid) {
    return guid == DOGEAR_ROOT_GUID || guid == DOGEAR_MENU_GUID;
}

class MergeProgram {
public:
    explicit MergeProgram(FuzzInput& input) : input_(input) {
        for (size_t i = 0; i < kPoolSize; ++i)
            pool_.push_back("guid" + std::to_string(i) + "____");
        pool_.push_back(DOGEAR_ROOT_GUID);
        pool_.push_back(DOGEAR_MENU_GUID);
    }

    void run() {
        init();
        for (size_t step = 0; step < kMaxOperations && !input_.empty(); ++step) {
            switch (input_.below(8)) {
                case 0:
                case 1:
                    addItem(true);
                    break;
                case 2:
                case 3:
                    addItem(false);
                    break;
                case 4:
                    addDeletion();
                    break;
                case 5:
                    addChain();
                    break;
                case 6:
                    addHugeTexts();
                    break;
                default:
                    // A guid of the input's own bytes joins the pool.
                    pool_.push_back(input_.text(64));
                    break;
            }
        }
    }

    const std::set<std::string>& given() const { return given_; }
    bool refusedSome() const { return refusedSome_; }

private:
    // Most adds go to a valid side; a few to one the library does not know.
    dogear_destination destination() {
        const uint8_t pick = input_.byte();
        if (pick < 250) return pick % 2;
        return pick;
    }
    // A pooled guid, or none at all.
    const char* guid() {
        const uint32_t pick = input_.below(static_cast<uint32_t>(pool_.size() + 1));
        return pick == pool_.size() ? nullptr : pool_[pick].c_str();
    }
    const char* text(std::string& storage) {
        if (input_.below(4) == 0) return nullptr;
        storage = input_.text(32);
        return storage.c_str();
    }

    void note(dogear_destination side, const char* itemGuid) {
        if (side > 1 || itemGuid == nullptr) {
            refusedSome_ = true;
            return;
        }
        const std::string text(itemGuid);
        if (isStructureGuid(text)) return;
        given_.insert(text);
        if (!itemsBySide_[side].insert(text).second) refusedSome_ = true;  // a repeated guid
    }

    void addItem(bool isFolder) {
        const dogear_destination side = destination();
        const char* itemGuid = guid();
        const char* parent = guid();
        std::string title;
        std::string url;
        const char* titleText = text(title);
        const char* urlText = text(url);
        const int64_t age = input_.number();
        const bool needsMerge = input_.flag();
        if (isFolder) {
            add_folder(side, itemGuid, parent, titleText, age, needsMerge);
        } else {
            add_bookmark(side, itemGuid, parent, titleText, urlText, age, needsMerge);
        }
        note(side, itemGuid);
    }

    void addDeletion() {
        const dogear_destination side = destination();
        const char* deleted = guid();
        add_deletion(side, deleted);
        if (side <= 1 && deleted != nullptr && !isStructureGuid(deleted)) given_.insert(deleted);
    }

    // A chain of folders each inside the one before, hung from a pooled guid; the last may
    // close a loop back to the first.
    void addChain() {
        const dogear_destination side = input_.byte() % 2;
        // Mostly short chains; now and then one deep enough to break anything that recurses.
        const uint8_t pick = input_.byte();
        const size_t wanted = pick < 240 ? 1 + pick % 64 : kMaxChain - 16 * (255 - static_cast<size_t>(pick));
        const size_t length = std::min(wanted, chainBudget_);
        if (length == 0) return;
        chainBudget_ -= length;
        const std::string prefix = "chain" + std::to_string(chains_++) + "-";
        const char* top = guid();
        const bool closeLoop = input_.flag();
        std::string parent = top == nullptr ? DOGEAR_MENU_GUID : top;
        for (size_t i = 0; i < length; ++i) {
            const std::string child = prefix + std::to_string(i);
            const std::string& parentOfChild =
                closeLoop && i == 0 ? prefix + std::to_string(length - 1) : parent;
            add_folder(side, child.c_str(), parentOfChild.c_str(), "chained", static_cast<int64_t>(i),
                       i % 3 == 0);
            note(side, child.c_str());
            parent = child;
        }
        pool_.push_back(parent);
    }

    // A bookmark with a title and url of up to 64 KiB each (a page title is rarely 1 KiB).
    void addHugeTexts() {
        const dogear_destination side = input_.byte() % 2;
        const size_t length =
            std::min((static_cast<size_t>(input_.byte()) << 8) % kMaxHugeText, hugeTextBudget_);
        hugeTextBudget_ -= length;
        const std::string huge(length, static_cast<char>('A' + input_.below(26)));
        const char* itemGuid = guid();
        add_bookmark(side, itemGuid, guid(), huge.c_str(), huge.c_str(), 0, input_.flag());
        note(side, itemGuid);
    }

    FuzzInput& input_;
    std::vector<std::string> pool_;
    std::set<std::string> given_;
    std::set<std::string> itemsBySide_[2];
    bool refusedSome_ = false;
    size_t chains_ = 0;
    size_t chainBudget_ = kChainBudget;
    size_t hugeTextBudget_ = kHugeTextBudget;
};

std::string guidOf(const char* text) {
    require(text != nullptr, "every merged node and deletion has a guid");
    return text;
}

void check(const dogear_merge_result& result, const MergeProgram& program) {
    require(result.root.guid != nullptr, "a merge of added items is never refused");
    require(guidOf(result.root.guid) == DOGEAR_ROOT_GUID, "the root comes first");
    require(result.root.children_count == 1 && result.root.children != nullptr,
            "the root holds the menu alone");
    require(guidOf(result.root.children[0].guid) == DOGEAR_MENU_GUID, "the menu is the root's child");

    std::map<std::string, int> seen;
    std::vector<const dogear_merged_node*> pending{&result.root.children[0]};
    while (!pending.empty()) {
        const dogear_merged_node* node = pending.back();
        pending.pop_back();
        require(node->kind == DogearKindFolder || node->kind == DogearKindBookmark,
                "a node is a folder or a bookmark");
        require(node->merge_state <= DogearStateUnchangedWithNewLocalStructure,
                "a node's state is a known one");
        require(node->children_count >= 0, "child counts are not negative");
        require((node->children_count == 0) == (node->children == nullptr),
                "children are there when counted");
        require(node->kind == DogearKindFolder || node->children_count == 0, "only folders hold children");
        require(node->kind == DogearKindBookmark || node->url == nullptr, "folders have no url");
        for (const char* text : {node->title, node->url}) {
            if (text != nullptr) (void)std::strlen(text);  // readable to its end
        }
        for (int64_t i = 0; i < node->children_count; ++i) {
            const dogear_merged_node& child = node->children[i];
            const std::string guid = guidOf(child.guid);
            require(!isStructureGuid(guid), "the structure folders appear once, at the top");
            ++seen[guid];
            if (child.old_local_guid != nullptr) ++seen[guidOf(child.old_local_guid)];
            if (child.old_remote_guid != nullptr) ++seen[guidOf(child.old_remote_guid)];
            pending.push_back(&child);
        }
    }
    for (int64_t i = 0; i < result.local_deletions_count; ++i)
        ++seen[guidOf(result.local_deletions[i])];
    for (int64_t i = 0; i < result.remote_deletions_count; ++i)
        ++seen[guidOf(result.remote_deletions[i])];

    for (const auto& [guid, count] : seen) {
        require(count == 1, "no guid appears twice in a result", guid);
        require(program.given().count(guid) == 1, "a result holds only given guids", guid);
    }
    require(program.refusedSome() == result.has_unmerged_nodes, "refused items and only they are reported");
    if (!result.has_unmerged_nodes) {
        require(seen.size() == program.given().size(), "every given guid ends up in the result");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    MergeProgram program(input);
    program.run();
    dogear_merge_result result = merge();
    check(result, program);
    free_merge_result(&result);
    require(result.root.guid == nullptr && result.root.children == nullptr, "a freed result is empty");
    return 0;
}
