/*
 * Collects what callers add for each side into a MergeSession. Guid texts are turned into numbers
 * through the guid table, titles and urls are copied into the arena, and each accepted item
 * becomes one row across SideItems' parallel arrays. addItem checks structure guids, repeats and
 * the size cap before it writes anything. dropLookups later frees the parent, age and deletion
 * arrays, so it must run only once nothing reads them.
 */
#include "dogear/merge_session.h"

#include <cstring>

namespace kurno::dogear {

// Interns the whole text; the repeat check in addItem relies on the same text giving back the same
// GuidId.
GuidId MergeSession::number(const char* text) {
    return guids_.intern(text, std::strlen(text));
}

// A null text stays null, which SideItems reads as an absent title or url.
const char* MergeSession::copyText(const char* text) {
    return text == nullptr ? nullptr : arena_.copy(text, std::strlen(text));
}

void MergeSession::addItem(Side side, const char* guidText, const char* parentGuid, bool isFolder,
                           const char* title, const char* url, int64_t age, bool needsMerge) {
    SideItems& sideItems = items(side);
    const GuidId guid = number(guidText);
    // The structure folders are the library's own; an item claiming one of them adds nothing.
    if (isStructureGuid(guid)) {
        return;
    }
    if (itemOf(side, guid) != kNoItem) {
        // A repeated guid keeps its first item.
        ++sideItems.droppedDuplicates;
        return;
    }
    // The cap keeps every item index clear of kNoItem and of kNoItem - 1, which SideTree uses as
    // kMenu; an item past it counts as rejected, and the result then reports unmerged nodes.
    if (sideItems.size() >= kNoItem - 2) {
        ++sideItems.rejectedItems;
        return;
    }
    // A null parent becomes kNoGuid, and SideTree then hangs the item from the menu.
    const GuidId parent = parentGuid == nullptr ? kNoGuid : number(parentGuid);
    const char* titleCopy = copyText(title);
    // A folder never keeps a url, even when the caller passes one.
    const char* urlCopy = isFolder ? nullptr : copyText(url);
    sideItems.guid.push_back(guid);
    sideItems.parentGuid.push_back(parent);
    sideItems.title.push_back(titleCopy);
    sideItems.url.push_back(urlCopy);
    sideItems.age.push_back(age);
    sideItems.flags.push_back(static_cast<uint8_t>((isFolder ? SideItems::kFolder : 0) |
                                                   (needsMerge ? SideItems::kNeedsMerge : 0)));
    // Taken last: a failure above leaves the guid free.
    guids_.setItem(static_cast<size_t>(side), guid, static_cast<uint32_t>(sideItems.size() - 1));
}

// Deletions are numbered and kept in the order added; repeats are not filtered here.
void MergeSession::addDeletion(Side side, const char* guid) {
    items(side).deletions.push_back(number(guid));
}

}  // namespace kurno::dogear

namespace kurno::dogear {

// Swapping with an empty vector releases the capacity, which clear() would keep.
void MergeSession::dropLookups() {
    for (auto& side : sides_) {
        std::vector<GuidId>().swap(side.parentGuid);
        std::vector<int64_t>().swap(side.age);
        std::vector<GuidId>().swap(side.deletions);
    }
}

}  // namespace kurno::dogear
