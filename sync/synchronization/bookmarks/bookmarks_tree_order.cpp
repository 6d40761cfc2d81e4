/*
 * Orders a uuid-keyed bookmark collection so that every folder comes before the plain bookmarks.
 * Folders are ordered by generateTree over their parent links. Siblings are keyed by uuid and
 * compared in UTF-16 code-unit order through utf16Rank and utf16Less. Each plain bookmark must sit
 * in one of the placed folders. getSortedRefs returns pointers into the given map, so they hold
 * only while that map is unchanged; getSortedValues copies them out.
 */
#include "sync/synchronization/bookmarks/bookmarks_tree_order.h"

#include <optional>
#include <unordered_set>

#include "sync/data/model/record.h"
#include "sync/data/model/text.h"
#include "sync/data/structure/generate_tree.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using sync::data::entity::Bookmark;

// A code point's place in UTF-16 order: supplementary characters (surrogate pairs) come after
// U+D7FF and before U+E000.
uint32_t utf16Rank(char32_t codePoint) {
    if (codePoint < 0xD800) return codePoint;
    // Example: U+1F600 ranks 0xD800 + 0xF600 = 0x1CE00. That is below U+E000's rank of 0x11E000,
    // just as its leading surrogate 0xD83D is below 0xE000.
    if (codePoint >= 0x10000) return 0xD800 + (codePoint - 0x10000);
    // Code points from U+D800 to U+FFFF are lifted past every supplementary rank.
    return codePoint + 0x110000;
}

// A folder's uuid as the sort key of its level.
struct Utf16Key {
    std::string_view text;
    friend bool operator<(const Utf16Key& left, const Utf16Key& right) {
        return utf16Less(left.text, right.text);
    }
};

std::vector<const Bookmark*> orderedFolders(const std::vector<const Bookmark*>& folders) {
    const auto tree = sync::data::structure::generateTree(
        folders, [](const Bookmark* folder) { return folder->uuid(); },
        [](const Bookmark* folder) { return folder->parentFolderUuid(); }, std::optional<std::string>());
    std::vector<const Bookmark*> ordered;
    // A present item is keyed by its uuid; an absent one yields no key.
    for (auto& folder : tree.getAllChildren([](const std::optional<const Bookmark*>& item) {
             return item ? std::optional<Utf16Key>(Utf16Key{(*item)->uuid()}) : std::nullopt;
         })) {
        ordered.push_back(*folder);
    }
    return ordered;
}

std::string noFoldersMessage(const BookmarksByUuid& bookmarks, size_t folderCount) {
    return "Collection contains no folders, totalItemsCount=[" + std::to_string(bookmarks.size()) +
           "], foldersCount=[" + (folderCount == 0 ? std::string("null") : std::to_string(folderCount)) + "]";
}

}  // namespace

bool utf16Less(std::string_view a, std::string_view b) {
    util::Utf8Decoder left{a};
    util::Utf8Decoder right{b};
    while (!left.done() && !right.done()) {
        const uint32_t l = utf16Rank(left.next());
        const uint32_t r = utf16Rank(right.next());
        if (l != r) return l < r;
    }
    // On a shared prefix, the shorter text comes first; equal texts give false, so the order stays
    // strict.
    return left.done() && !right.done();
}

std::vector<const Bookmark*> getSortedRefs(const BookmarksByUuid& bookmarks) {
    std::vector<const Bookmark*> folders;
    std::vector<const Bookmark*> others;
    for (const auto& [uuid, bookmark] : bookmarks)
        (bookmark.isFolder() ? folders : others).push_back(&bookmark);
    std::vector<const Bookmark*> sorted = orderedFolders(folders);
    // Throws only when there are non-folder items, so an empty collection or one of folders alone
    // passes. In the message, foldersCount reads null when there were no folders.
    if (sorted.empty() && !others.empty())
        throw BookmarksTreeStateException(noFoldersMessage(bookmarks, folders.size()));
    sorted.reserve(sorted.size() + others.size());
    std::unordered_set<std::string_view> placed;
    // The views point at uuids owned by the map's bookmarks.
    placed.reserve(sorted.size());
    for (const Bookmark* folder : sorted)
        placed.insert(folder->uuid());
    for (const Bookmark* bookmark : others) {
        const auto& parent = bookmark->parentFolderUuid();
        // A missing parent, or one not among the ordered folders, fails the whole tree; the
        // message masks the bookmark.
        if (!parent || !placed.contains(*parent)) {
            throw BookmarksTreeStateException("Bookmark is not in a folder, bookmark=[" +
                                              std::string(util::kMaskedText) + "]");
        }
        sorted.push_back(bookmark);
    }
    return sorted;
}

std::vector<Bookmark> getSortedValues(const BookmarksByUuid& bookmarks) {
    std::vector<Bookmark> sorted;
    for (const Bookmark* bookmark : getSortedRefs(bookmarks))
        sorted.push_back(*bookmark);
    return sorted;
}

}  // namespace com::kurno::sync::synchronization::impl
