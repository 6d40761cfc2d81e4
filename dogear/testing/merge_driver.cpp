/*
 * Drives the public merge calls for tests. Tree notation is parsed into TestItems, each side goes
 * through add_folder, add_bookmark and add_deletion, and merge() runs. Its C result is then copied
 * into owned MergeOutcome values and freed. readResult flattens the result in preorder, recording
 * each node's parent guid, and treeText rebuilds the notation from that flat list so expectations
 * compare as text. runMerge calls init() before adding either side.
 */
#include "dogear/testing/merge_driver.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

namespace kurno::dogear::testing {
namespace {

// A null becomes nullopt, so an absent text stays distinct from an empty one.
std::optional<std::string> optionalText(const char* text) {
    return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

// The count is taken as given; with a count of zero the array pointer is never read, so a null one
// is fine.
std::vector<std::string> readGuids(const char* const* guids, int64_t count) {
    std::vector<std::string> out;
    for (int64_t i = 0; i < count; ++i) {
        out.emplace_back(guids[i]);
    }
    return out;
}

MergeOutcome readResult(const dogear_merge_result& result) {
    MergeOutcome outcome;
    // The root is recorded with an empty parent guid, the menu then with the root's guid.
    std::vector<std::pair<const dogear_merged_node*, std::string>> pending{{&result.root, ""}};
    while (!pending.empty()) {
        const auto [node, parent] = pending.back();
        pending.pop_back();
        outcome.nodes.push_back(MergedEntry{node->guid, parent, node->kind == DogearKindFolder,
                                            node->merge_state, optionalText(node->title),
                                            optionalText(node->url), optionalText(node->old_local_guid),
                                            optionalText(node->old_remote_guid)});
        // Children are pushed in reverse so they pop in order, giving preorder with an explicit
        // stack rather than recursion.
        for (int64_t i = node->children_count - 1; i >= 0; --i) {
            pending.emplace_back(&node->children[i], node->guid);
        }
    }
    outcome.localDeletions = readGuids(result.local_deletions, result.local_deletions_count);
    outcome.remoteDeletions = readGuids(result.remote_deletions, result.remote_deletions_count);
    outcome.hasUnmergedNodes = result.has_unmerged_nodes;
    return outcome;
}

// Recursive descent over the notation: a list is items separated by spaces, and an item is a name
// followed by any of '*', '=' title, '^' url, '@' age and '>' parent, then optionally a braced
// list that makes it a folder.
class TreeParser {
public:
    explicit TreeParser(std::string_view text) : text_(text) {}

    std::vector<TestItem> parse() {
        // Top-level items hang from the menu.
        parseList(DOGEAR_MENU_GUID);
        // parseList stops at '}' or the end, so a stray closing brace at top level is reported
        // here.
        if (position_ != text_.size()) {
            throw std::invalid_argument("unexpected '" + std::string(1, text_[position_]) +
                                        "' in tree notation");
        }
        return std::move(items_);
    }

private:
    void parseList(const std::string& parent) {
        for (skipSpaces(); position_ < text_.size() && text_[position_] != '}'; skipSpaces()) {
            parseItem(parent);
        }
    }

    // By default the title equals the guid and the url is "u:" plus the guid; treeText leaves out
    // both when they still match.
    void parseItem(const std::string& parent) {
        TestItem item;
        item.guid = word();
        item.parentGuid = parent;
        item.title = item.guid;
        std::optional<std::string> url = "u:" + item.guid;
        for (bool more = true; more && position_ < text_.size();) {
            switch (text_[position_]) {
                case '*':
                    ++position_;
                    item.needsMerge = true;
                    break;
                case '=':
                    ++position_;
                    item.title = word();
                    break;
                case '^':
                    ++position_;
                    url = word();
                    break;
                case '@':
                    ++position_;
                    item.age = std::stoll(word());
                    break;
                case '>':
                    ++position_;
                    // Overrides the parent implied by nesting, so a row can build orphans, cycles
                    // and children listed before their parents.
                    item.parentGuid = word();
                    break;
                default:
                    more = false;
            }
        }
        // Kept by index because the nested parseList pushes more items and may reallocate items_.
        const size_t index = items_.size();
        items_.push_back(item);
        if (position_ < text_.size() && text_[position_] == '{') {
            ++position_;
            items_[index].isFolder = true;
            parseList(item.guid);
            // Reaching the end inside a folder means its closing brace is missing.
            if (position_ >= text_.size()) {
                throw std::invalid_argument("unclosed folder " + item.guid);
            }
            ++position_;
        } else {
            // Only a bookmark gets a url; a folder drops any '^' it was given.
            items_[index].url = url;
        }
    }

    std::string word() {
        const size_t start = position_;
        while (position_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[position_])) || text_[position_] == '_' ||
                text_[position_] == '-' || text_[position_] == ':' || text_[position_] == '.' ||
                text_[position_] == '/')) {
            ++position_;
        }
        if (start == position_) {
            throw std::invalid_argument("expected a name in tree notation at " + std::to_string(start));
        }
        return std::string(text_.substr(start, position_ - start));
    }

    void skipSpaces() {
        while (position_ < text_.size() && text_[position_] == ' ')
            ++position_;
    }

    std::string_view text_;
    size_t position_ = 0;
    std::vector<TestItem> items_;
};

}  // namespace

// Missing titles and urls are passed as null; a side's items go in before its deletions, each in
// list order.
void addSide(dogear_destination destination, const SideState& side) {
    for (const auto& item : side.items) {
        const char* title = item.title ? item.title->c_str() : nullptr;
        if (item.isFolder) {
            add_folder(destination, item.guid.c_str(), item.parentGuid.c_str(), title, item.age,
                       item.needsMerge);
        } else {
            add_bookmark(destination, item.guid.c_str(), item.parentGuid.c_str(), title,
                         item.url ? item.url->c_str() : nullptr, item.age, item.needsMerge);
        }
    }
    for (const auto& guid : side.deletions) {
        add_deletion(destination, guid.c_str());
    }
}

MergeOutcome runMerge(const SideState& local, const SideState& remote) {
    init();
    addSide(DogearDestinationLocal, local);
    addSide(DogearDestinationRemote, remote);
    const dogear_merge_result result = merge();
    // The outcome takes owned copies of every text before the result is freed.
    MergeOutcome outcome = readResult(result);
    dogear_merge_result copy = result;
    free_merge_result(&copy);
    return outcome;
}

const MergedEntry* MergeOutcome::find(std::string_view guid) const {
    for (const auto& node : nodes) {
        if (node.guid == guid) return &node;
    }
    return nullptr;
}

// Codes follow the state values in order; a value of 10 or above prints "?".
std::string_view stateCode(dogear_merge_state state) {
    static constexpr std::string_view codes[] = {"LO", "LON", "RO", "RON", "L", "LN", "R", "RN", "U", "UN"};
    return state < 10 ? codes[state] : "?";
}

// Scenario trees are small; plain recursion is fine here.
std::string MergeOutcome::treeText() const {
    // Grouping by parent keeps each group in node order, which is preorder, so children list in
    // result order.
    std::map<std::string, std::vector<const MergedEntry*>> ordered;
    for (const auto& node : nodes)
        ordered[node.parentGuid].push_back(&node);
    std::function<std::string(const std::string&)> list = [&](const std::string& parent) {
        std::string out;
        for (const MergedEntry* node : ordered[parent]) {
            if (!out.empty()) out += ' ';
            out += node->guid;
            out += ':';
            out += stateCode(node->state);
            // A null title that differs from the guid prints as "null".
            if (node->title != node->guid) out += "=" + node->title.value_or("null");
            if (!node->isFolder && node->url != "u:" + node->guid) out += "^" + node->url.value_or("null");
            if (node->oldLocalGuid) out += "<" + *node->oldLocalGuid;
            if (node->isFolder) out += "{" + list(node->guid) + "}";
        }
        return out;
    };
    // Starts at the menu's children, so the root and menu never appear in the text.
    return list(DOGEAR_MENU_GUID);
}

std::vector<TestItem> parseTree(std::string_view notation) {
    return TreeParser(notation).parse();
}

// Splits on single spaces; repeated spaces add no empty entries, and empty text gives an empty
// list.
std::vector<std::string> parseList(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string joinList(const std::vector<std::string>& guids) {
    std::string out;
    for (const auto& guid : guids) {
        if (!out.empty()) out += ' ';
        out += guid;
    }
    return out;
}

}  // namespace kurno::dogear::testing
