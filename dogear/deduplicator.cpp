/*
 * Matches items that both sides added on their own under the same parent, so that the local copy
 * takes the remote guid through LocalGuids::rename. run walks pairs of folders depth first,
 * starting from SideTree::kMenu on both sides. For each pair, matchChildren first matches the
 * pair's children, and then each local child folder that now shares a guid with a remote folder is
 * pushed as a new pair. matchChildren gathers the new children of both sides, queues the remote
 * ones by Content in input order, and gives each local child the head of its queue.
 */
#include "dogear/deduplicator.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kurno::dogear {
namespace {

// What makes two new items alike. Texts cannot hold a NUL, so comparing them as C strings is
// comparing them whole; a folder's url does not count.
struct Content {
    bool isFolder;
    const char* title;
    const char* url;

    // A folder's url is skipped here, and ContentHash must skip it too, so that equal keys always
    // hash equal.
    bool operator==(const Content& other) const {
        return isFolder == other.isFolder && sameText(title, other.title) &&
               (isFolder || sameText(url, other.url));
    }
    // A null text equals only another null text, so a null title and an empty title do not match.
    static bool sameText(const char* a, const char* b) {
        return a == nullptr || b == nullptr ? a == b : std::strcmp(a, b) == 0;
    }
};

struct ContentHash {
    size_t operator()(const Content& content) const {
        const auto textHash = [](const char* text) {
            // Null hashes to 1, so null and a real text rarely share a hash.
            return text == nullptr ? size_t{1} : std::hash<std::string_view>{}(text);
        };
        size_t hash = textHash(content.title) * 31 + (content.isFolder ? 7 : 3);
        return content.isFolder ? hash : hash * 31 + textHash(content.url);
    }
};

class Deduplicator {
public:
    Deduplicator(const MergeSession& session, const SideTree& local, const SideTree& remote,
                 const Deletions& deletions, LocalGuids& localGuids)
        : session_(session),
          localItems_(session.items(Side::Local)),
          remoteItems_(session.items(Side::Remote)),
          local_(local),
          remote_(remote),
          deletions_(deletions),
          localGuids_(localGuids) {}

    void run() {
        // The stack holds pairs of local and remote folders whose children still need matching.
        std::vector<std::pair<uint32_t, uint32_t>> pending{{SideTree::kMenu, SideTree::kMenu}};
        while (!pending.empty()) {
            const auto [localParent, remoteParent] = pending.back();
            pending.pop_back();
            // Children are matched before the child folders are pushed, so that a folder renamed
            // just now is paired with the remote folder it absorbed.
            matchChildren(localParent, remoteParent);
            for (uint32_t child : local_.children(localParent)) {
                if (!localItems_.isFolder(child)) {
                    continue;
                }
                // The guid used here is the current one, renames included, so a deduplicated
                // folder finds the remote folder whose guid it took.
                const uint32_t counterpart = session_.itemOf(Side::Remote, localGuids_.current(child));
                if (counterpart != kNoItem && remoteItems_.isFolder(counterpart)) {
                    pending.emplace_back(child, counterpart);
                }
            }
        }
    }

private:
    Content contentOf(const SideItems& items, uint32_t item) const {
        return Content{items.isFolder(item), items.title[item], items.url[item]};
    }

    // Children that the other side has never seen, neither as item nor deletion.
    void collectNewLocal(uint32_t parent) {
        localNew_.clear();
        for (uint32_t child : local_.children(parent)) {
            const GuidId guid = localGuids_.current(child);
            // New means the remote side neither holds this guid nor deleted it.
            if (session_.itemOf(Side::Remote, guid) == kNoItem && !deletions_.contains(Side::Remote, guid)) {
                localNew_.push_back(child);
            }
        }
    }

    void collectNewRemote(uint32_t parent) {
        remoteNew_.clear();
        for (uint32_t child : remote_.children(parent)) {
            const GuidId guid = remoteItems_.guid[child];
            // holder counts renames, so a remote item that an earlier match already absorbed is
            // not new again.
            if (localGuids_.holder(guid) == kNoItem && !deletions_.contains(Side::Local, guid)) {
                remoteNew_.push_back(child);
            }
        }
    }

    void matchChildren(uint32_t localParent, uint32_t remoteParent) {
        collectNewLocal(localParent);
        if (localNew_.empty()) {
            return;
        }
        collectNewRemote(remoteParent);
        if (remoteNew_.empty()) {
            return;
        }
        // Candidates alike form a queue through next_, first added first.
        byContent_.clear();
        next_.assign(remoteNew_.size(), kNoItem);
        for (uint32_t at = 0; at < remoteNew_.size(); ++at) {
            // Each entry holds the head and tail of its queue as indices into remoteNew_. For
            // example, with remote children A, B, A, the map holds A→(0,2) and B→(1,1), and
            // next_[0] is 2.
            const auto [queue, added] =
                byContent_.try_emplace(contentOf(remoteItems_, remoteNew_[at]), std::pair{at, at});
            if (!added) {
                next_[queue->second.second] = at;
                queue->second.second = at;
            }
        }
        for (uint32_t each : localNew_) {
            const auto queue = byContent_.find(contentOf(localItems_, each));
            // A head of kNoItem means every alike remote child is taken. With the example above, a
            // third local A finds no match.
            if (queue == byContent_.end() || queue->second.first == kNoItem) {
                continue;
            }
            const uint32_t at = queue->second.first;
            localGuids_.rename(each, remoteItems_.guid[remoteNew_[at]]);
            // Moves the head along, so each remote child absorbs at most one local child.
            queue->second.first = next_[at];
        }
    }

    const MergeSession& session_;
    const SideItems& localItems_;
    const SideItems& remoteItems_;
    const SideTree& local_;
    const SideTree& remote_;
    const Deletions& deletions_;
    LocalGuids& localGuids_;
    std::vector<uint32_t> localNew_;
    std::vector<uint32_t> remoteNew_;
    std::vector<uint32_t> next_;
    // The keys point at the session's item texts. The map is cleared for each parent.
    std::unordered_map<Content, std::pair<uint32_t, uint32_t>, ContentHash> byContent_;
};

}  // namespace

void deduplicateNewItems(const MergeSession& session, const SideTree& local, const SideTree& remote,
                         const Deletions& deletions, LocalGuids& localGuids) {
    Deduplicator(session, local, remote, deletions, localGuids).run();
}

}  // namespace kurno::dogear
