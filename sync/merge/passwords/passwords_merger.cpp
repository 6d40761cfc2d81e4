#include "sync/merge/passwords/passwords_merger.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <unordered_map>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/adapter/sync_item_actions.h"
#include "sync/data/adapter/sync_items.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/model/ordered_map.h"
#include "sync/merge/passwords/password_host.h"
#include "sync/merge/passwords/password_items.h"

namespace com::kurno::sync::merge::passwords {
namespace {

using data::entity::Password;
using data::synchronization::ActionType;
using data::synchronization::PasswordSyncAction;
using data::synchronization::SyncItem;
using UuidSet = util::OrderedSet<std::string>;

// Items by uuid, the uuids in the order they first appear; a uuid put again keeps its place and
// takes the later item. Views into the lists the merge was given, which outlive it.
class ItemsByUuid {
public:
    void reserve(size_t count) {
        items_.reserve(count);
        order_.reserve(count);
    }
    void put(const SyncItem& item) {
        if (items_.insert_or_assign(item.uuid(), &item).second) order_.push_back(item.uuid());
    }
    const SyncItem* find(std::string_view uuid) const {
        const auto found = items_.find(uuid);
        return found == items_.end() ? nullptr : found->second;
    }
    const std::vector<std::string_view>& uuids() const { return order_; }

private:
    std::unordered_map<std::string_view, const SyncItem*> items_;
    std::vector<std::string_view> order_;
};

constexpr std::string_view kKeySeparator = ":MERGER-SEPARATOR:";
constexpr std::string_view kTemplateIndent = "                    ";

// The three lists as the stages build them up.
struct Lists {
    std::vector<SyncItem> merged;
    std::vector<PasswordSyncAction> actions;
    std::vector<SyncItem> pushes;
};

ItemsByUuid indexByUuid(const std::vector<SyncItem>& items, const UuidSet& skipped) {
    ItemsByUuid byUuid;
    byUuid.reserve(items.size());
    for (const SyncItem& item : items) {
        if (skipped.empty() || !skipped.contains(item.uuid())) byUuid.put(item);
    }
    return byUuid;
}

// The versions both sides last agreed on, indexed by uuid the first time a deletion asks for one.
class AgreedVersions {
public:
    explicit AgreedVersions(const std::vector<SyncItem>& items) : items_(&items) {}

    const SyncItem* find(std::string_view uuid) const {
        if (!index_) index_ = indexByUuid(*items_, UuidSet());
        return index_->find(uuid);
    }

private:
    const std::vector<SyncItem>* items_;
    mutable std::optional<ItemsByUuid> index_;
};

// Both sides of the per-uuid stage, indexed.
struct Sides {
    ItemsByUuid local;
    ItemsByUuid remote;
    // Views of the deleted uuids the merge was given and of the first sync's duplicates.
    std::unordered_set<std::string_view> deletedLocally;
    std::unordered_set<std::string_view> deletedRemotely;
    AgreedVersions agreed;
    int64_t seenUntilMs = 0;
};

bool isBlankCharacter(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
           (c >= 0x1c && c <= 0x1f);
}

bool isBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), isBlankCharacter);
}

size_t indentWidth(std::string_view line) {
    const auto first = std::find_if_not(line.begin(), line.end(), isBlankCharacter);
    return static_cast<size_t>(first - line.begin());
}

// Lines split at "\r\n", "\n" or "\r".
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// A multi-line template's text: a blank first and last line dropped, and the indentation all
// non-blank lines share removed. Lines of the values put into the template count too, so an
// item's text, whose lines start at the margin, keeps the template's indentation in place.
std::string withCommonIndentRemoved(std::string_view text) {
    const std::vector<std::string_view> lines = linesOf(text);
    size_t common = std::string_view::npos;
    for (std::string_view line : lines) {
        if (!isBlank(line)) common = std::min(common, indentWidth(line));
    }
    if (common == std::string_view::npos) common = 0;
    std::string out;
    bool first = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        if ((i == 0 || i + 1 == lines.size()) && isBlank(lines[i])) continue;
        if (!first) out += '\n';
        first = false;
        out += lines[i].substr(std::min(common, lines[i].size()));
    }
    return out;
}

std::string mergerExceptionMessage(const std::string& uuid, bool deletedLocally, bool deletedRemotely,
                                   const SyncItem* localItem, const SyncItem* remoteItem) {
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    const auto itemText = [](const SyncItem* item) { return item ? item->toString() : std::string("null"); };
    const std::string indent(kTemplateIndent);
    const std::string text = "\n" + indent + "Invalid arguments for uuid = [" + uuid + "]:\n" + indent +
                             "deletedLocally=[" + flag(deletedLocally) + "], \n" + indent +
                             "deletedRemotely=[" + flag(deletedRemotely) + "], \n" + indent +
                             "localSyncItem=[" + itemText(localItem) + "], \n" + indent + "remoteSyncItem=[" +
                             itemText(remoteItem) + "].\n" + indent;
    return withCommonIndentRemoved(text);
}

// Every item's payload read strictly: an unreadable one fails the merge. A reading the item keeps
// is what its payload reads as.
std::vector<Password> readAll(const std::vector<SyncItem>& items) {
    std::vector<Password> passwords;
    passwords.reserve(items.size());
    for (const SyncItem& item : items) {
        if (const Password* kept = item.payloadReadAs<Password>()) {
            passwords.push_back(*kept);
        } else {
            passwords.push_back(data::adapter::toPassword(item.payload()));
        }
    }
    return passwords;
}

// The password a password item carries, as data::adapter::toPassword(item) answers it, without
// copying a reading the item keeps; `read` holds a payload read here.
const Password* passwordIn(const SyncItem& item, std::optional<Password>& read) {
    if (item.entity() == data::EntityTypeName::PASSWORD) {
        if (const Password* kept = item.payloadReadAs<Password>()) return kept;
    }
    read = data::adapter::toPassword(item);
    return read ? &*read : nullptr;
}

// The uuids of the passwords with one host, login and password, told apart exactly: each text is
// preceded by its length, so no text can pass for a part of another.
class UuidsByCredentials {
public:
    explicit UuidsByCredentials(const std::vector<Password>& passwords) {
        for (const Password& password : passwords)
            uuids_[exactKey(password)].push_back(password.uuid());
    }

    // Whether a password with the credentials of `password` is held under another uuid.
    bool holdsUnderAnotherUuid(const Password& password) const {
        const auto found = uuids_.find(exactKey(password));
        if (found == uuids_.end()) return false;
        return std::any_of(found->second.begin(), found->second.end(),
                           [&](const std::string& uuid) { return uuid != password.uuid(); });
    }

private:
    static std::string exactKey(const Password& password) {
        std::string key;
        for (const std::string* text : {&password.host(), &password.login(), &password.password()}) {
            key += std::to_string(text->size());
            key += ':';
            key += *text;
        }
        return key;
    }

    std::unordered_map<std::string, std::vector<std::string>> uuids_;
};

// Stage 1: a local password saved again on the server under another uuid (the host saved the
// same credentials before this profile ever synced) is deleted on the host. One uuid on both
// sides is one password and is left to the per-uuid stage, which keeps it. The host's passwords
// are taken host by host, in the order their hosts first appear.
UuidSet firstSyncDuplicates(const std::vector<SyncItem>& localItems, const std::vector<SyncItem>& remoteItems,
                            Lists& lists) {
    util::OrderedMap<std::string, std::vector<Password>> localByHost;
    for (Password& password : readAll(localItems))
        localByHost[password.host()].push_back(std::move(password));
    const UuidsByCredentials remote(readAll(remoteItems));

    UuidSet duplicates;
    for (const auto& [host, localPasswords] : localByHost) {
        for (const Password& local : localPasswords) {
            if (!remote.holdsUnderAnotherUuid(local)) continue;
            lists.actions.emplace_back(ActionType::DELETE, local.uuid(), std::nullopt);
            duplicates.add(local.uuid());
        }
    }
    return duplicates;
}

const SyncItem* itemOf(const ItemsByUuid& items, std::string_view uuid) {
    return items.find(uuid);
}

std::optional<Password> passwordOf(const SyncItem* item) {
    return item ? data::adapter::toPassword(*item) : std::nullopt;
}

SyncItem deletionOf(const std::string& uuid, const std::string& entity) {
    return SyncItem(uuid, entity, "", true);
}

void keepLocal(const SyncItem& localItem, Lists& lists) {
    lists.merged.push_back(localItem);
    lists.pushes.push_back(localItem);
}

void keepRemote(std::string_view uuid, const SyncItem& remoteItem, const Password& remote, Lists& lists) {
    lists.merged.push_back(remoteItem);
    lists.actions.emplace_back(ActionType::REPLACE, std::string(uuid), remote);
}

bool isAsAgreed(const Sides& sides, std::string_view uuid, const Password& version) {
    const std::optional<Password> agreed = passwordOf(sides.agreed.find(uuid));
    return agreed && *agreed == version;
}

// A password both sides hold as the same item, with a reading kept, needs no rule: the server's
// copy reads as the same password, so it is merged as it is and nothing acts on it. Most of a
// profile's passwords are so; telling them by their payloads spares reading the server's copy.
bool isUnchangedOnBothSides(const SyncItem* localItem, const SyncItem* remoteItem, bool deletedLocally,
                            bool deletedRemotely) {
    return !deletedLocally && !deletedRemotely && localItem && remoteItem &&
           localItem->entity() == data::EntityTypeName::PASSWORD && localItem->payloadReadAs<Password>() &&
           *localItem == *remoteItem;
}

// Stage 2 for one uuid: the first rule that matches decides. Equal times let the server win;
// a deletion loses against a change made after the last sync, unless the deleting side had
// already seen that version.
void mergeUuid(std::string_view uuid, const Sides& sides, int64_t lastSyncTimeMs, Lists& lists,
               bool& hasMutualDeletions) {
    const SyncItem* localItem = itemOf(sides.local, uuid);
    const SyncItem* remoteItem = itemOf(sides.remote, uuid);
    const bool deletedLocally = sides.deletedLocally.count(uuid) != 0;
    const bool deletedRemotely = sides.deletedRemotely.count(uuid) != 0;
    if (isUnchangedOnBothSides(localItem, remoteItem, deletedLocally, deletedRemotely)) {
        lists.merged.push_back(*localItem);
        return;
    }
    const std::optional<Password> local = passwordOf(localItem);
    const std::optional<Password> remote = passwordOf(remoteItem);

    if (deletedLocally && deletedRemotely) {
        hasMutualDeletions = true;
    } else if (deletedLocally && remote) {
        if (remote->updatedAtMs() <= std::max(lastSyncTimeMs, sides.seenUntilMs) ||
            isAsAgreed(sides, uuid, *remote)) {
            lists.pushes.push_back(deletionOf(remoteItem->uuid(), remoteItem->entity()));
        } else {
            keepRemote(uuid, *remoteItem, *remote, lists);
        }
    } else if (deletedRemotely && local) {
        if (local->updatedAtMs() <= lastSyncTimeMs || isAsAgreed(sides, uuid, *local)) {
            lists.actions.emplace_back(ActionType::DELETE, std::string(uuid), std::nullopt);
        } else {
            keepLocal(*localItem, lists);
        }
    } else if (deletedLocally || deletedRemotely) {
        // Already gone on the side that did not delete it.
    } else if (local && remote && *local == *remote) {
        lists.merged.push_back(*remoteItem);
    } else if (!local && remote) {
        keepRemote(remote->uuid(), *remoteItem, *remote, lists);
    } else if (local && !remote) {
        keepLocal(*localItem, lists);
    } else if (!local && !remote) {
        throw PasswordsMerger::PasswordMergerException(std::string(uuid), deletedLocally, deletedRemotely,
                                                       localItem, remoteItem);
    } else if (local->updatedAtMs() > remote->updatedAtMs()) {
        keepLocal(*localItem, lists);
    } else {
        keepRemote(uuid, *remoteItem, *remote, lists);
    }
}

// Each uuid once, where it first appears.
std::vector<std::string_view> uuidsToVisit(const Sides& sides,
                                           const std::vector<std::string>& locallyDeletedUuids,
                                           const std::vector<std::string>& remotelyDeletedUuids,
                                           const UuidSet& firstSyncDuplicates) {
    std::vector<std::string_view> uuids;
    std::unordered_set<std::string_view> seen;
    const size_t most = sides.local.uuids().size() + locallyDeletedUuids.size() +
                        sides.remote.uuids().size() + remotelyDeletedUuids.size();
    uuids.reserve(most);
    seen.reserve(most);
    const auto add = [&](std::string_view uuid) {
        if (seen.insert(uuid).second) uuids.push_back(uuid);
    };
    for (const std::string_view uuid : sides.local.uuids())
        add(uuid);
    for (const std::string& uuid : locallyDeletedUuids) {
        if (firstSyncDuplicates.empty() || !firstSyncDuplicates.contains(uuid)) add(uuid);
    }
    for (const std::string_view uuid : sides.remote.uuids())
        add(uuid);
    for (const std::string& uuid : remotelyDeletedUuids)
        add(uuid);
    return uuids;
}

// A password with its host normalised, and its item, written once for every list that carries it.
struct NormalizedCopy {
    Password password;
    SyncItem item;
};

// The normalised copies by their passwords' uuids, in the order the uuids were first put; a uuid
// put again has its copy replaced in place.
class CopiesByUuid {
public:
    void put(NormalizedCopy copy) {
        if (const auto found = indexOf_.find(copy.password.uuid()); found != indexOf_.end()) {
            const size_t index = found->second;
            indexOf_.erase(found);
            copies_[index] = std::move(copy);
            indexOf_.emplace(copies_[index].password.uuid(), index);
            return;
        }
        copies_.push_back(std::move(copy));
        indexOf_.emplace(copies_.back().password.uuid(), copies_.size() - 1);
    }
    // The place of the uuid's copy, or none.
    std::optional<size_t> indexOf(std::string_view uuid) const {
        const auto found = indexOf_.find(uuid);
        return found == indexOf_.end() ? std::nullopt : std::optional<size_t>(found->second);
    }
    const NormalizedCopy& operator[](size_t index) const { return copies_[index]; }
    size_t size() const { return copies_.size(); }
    bool empty() const { return copies_.empty(); }

private:
    // Never moves what it holds, so the keys can view the copies' uuids.
    std::deque<NormalizedCopy> copies_;
    std::unordered_map<std::string_view, size_t> indexOf_;
};

// Stage 3 step 2: items and actions that carry a password with a normalised copy carry the copy.
void replaceByCopies(std::vector<SyncItem>& items, const CopiesByUuid& copies) {
    for (SyncItem& item : items) {
        std::optional<Password> read;
        const Password* password = passwordIn(item, read);
        if (!password) continue;
        if (const auto index = copies.indexOf(password->uuid())) item = copies[*index].item;
    }
}

void replaceByCopies(std::vector<PasswordSyncAction>& actions, const CopiesByUuid& copies) {
    for (PasswordSyncAction& action : actions) {
        if (!action.item()) continue;
        if (const auto index = copies.indexOf(action.item()->uuid()))
            action = PasswordSyncAction(action.actionType(), action.uuid(), copies[*index].password);
    }
}

// Per copy, whether one of the elements goes under its uuid.
template <class T>
std::vector<bool> copiesCarried(const std::vector<T>& elements, const CopiesByUuid& copies) {
    std::vector<bool> carried(copies.size(), false);
    for (const T& element : elements)
        if (const auto index = copies.indexOf(element.uuid())) carried[*index] = true;
    return carried;
}

template <class T>
std::unordered_set<std::string> uuidsOf(const std::vector<T>& elements) {
    std::unordered_set<std::string> uuids;
    for (const T& element : elements)
        uuids.insert(element.uuid());
    return uuids;
}

// Stage 3: hosts saved as URLs become site names, on the host and on the server.
void normalizeHosts(Lists& lists) {
    CopiesByUuid copies;
    for (const SyncItem& item : lists.merged) {
        std::optional<Password> read;
        const Password* password = passwordIn(item, read);
        if (!password || !isUrlLikeHost(password->host())) continue;
        Password copy(password->uuid(), normalizedHost(password->host()), password->login(),
                      password->password(), password->updatedAtMs());
        SyncItem copyItem = toPasswordItem(copy);
        copies.put(NormalizedCopy{std::move(copy), std::move(copyItem)});
    }
    if (copies.empty()) return;

    replaceByCopies(lists.merged, copies);
    replaceByCopies(lists.pushes, copies);
    replaceByCopies(lists.actions, copies);
    const std::vector<bool> withAction = copiesCarried(lists.actions, copies);
    const std::vector<bool> withPush = copiesCarried(lists.pushes, copies);
    for (size_t index = 0; index < copies.size(); ++index) {
        const NormalizedCopy& copy = copies[index];
        if (!withAction[index])
            lists.actions.emplace_back(ActionType::REPLACE, copy.password.uuid(), copy.password);
        if (!withPush[index]) lists.pushes.push_back(copy.item);
    }
}

std::string credentialsKey(const Password& password) {
    std::string key = password.host();
    key += kKeySeparator;
    key += password.login();
    key += kKeySeparator;
    key += password.password();
    return key;
}

// A hash of credentialsKey(password), taken over the texts it joins without joining them.
uint64_t credentialsKeyHash(const Password& password) {
    uint64_t hash = 14695981039346656037ULL;  // 64-bit FNV-1a
    const auto add = [&](std::string_view text) {
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    };
    add(password.host());
    add(kKeySeparator);
    add(password.login());
    add(kKeySeparator);
    add(password.password());
    return hash;
}

// The merged passwords grouped by credentialsKey, groups numbered in the order their keys first
// appear. Keys are only built to tell apart passwords whose keys hash alike.
class CredentialGroups {
public:
    static constexpr size_t kNone = std::numeric_limits<size_t>::max();

    explicit CredentialGroups(const std::vector<SyncItem>& merged) {
        groupOfItem_.reserve(merged.size());
        firstWithHash_.reserve(merged.size());
        for (const SyncItem& item : merged) {
            std::optional<Password> read;
            const Password* password = passwordIn(item, read);
            groupOfItem_.push_back(password ? groupOf(*password, read) : kNone);
        }
    }

    size_t groupCount() const { return groups_.size(); }
    size_t sizeOf(size_t group) const { return groups_[group].size; }
    // The group of the merged item at `index`, or kNone when its payload does not read.
    size_t groupOfItem(size_t index) const { return groupOfItem_[index]; }

private:
    struct Group {
        const Password* first;
        size_t size = 0;
        size_t nextWithSameHash = kNone;
    };

    size_t groupOf(const Password& password, std::optional<Password>& read) {
        const auto [found, added] = firstWithHash_.try_emplace(credentialsKeyHash(password), groups_.size());
        size_t group = found->second;
        if (added) return addedTo(newGroup(password, read));
        while (credentialsKey(*groups_[group].first) != credentialsKey(password)) {
            if (groups_[group].nextWithSameHash == kNone) {
                const size_t another = newGroup(password, read);
                groups_[group].nextWithSameHash = another;
                return addedTo(another);
            }
            group = groups_[group].nextWithSameHash;
        }
        return addedTo(group);
    }

    // A group's first password stays readable: a reading no item keeps is held here.
    size_t newGroup(const Password& password, std::optional<Password>& read) {
        const Password* first = &password;
        if (read) first = &readings_.emplace_back(std::move(*read));
        groups_.push_back({first});
        return groups_.size() - 1;
    }

    size_t addedTo(size_t group) {
        ++groups_[group].size;
        return group;
    }

    std::vector<Group> groups_;
    std::vector<size_t> groupOfItem_;
    std::unordered_map<uint64_t, size_t> firstWithHash_;
    std::deque<Password> readings_;
};

// The uuids of every merged password but the first one changed last among those with equal
// credentials, group by group.
std::vector<std::string> duplicateUuids(const std::vector<SyncItem>& merged) {
    const CredentialGroups groups(merged);
    struct Member {
        std::string uuid;
        int64_t updatedAtMs;
    };
    // Only the groups of more than one password, in group order.
    std::vector<size_t> slotOf(groups.groupCount(), CredentialGroups::kNone);
    std::vector<std::vector<Member>> shared;
    for (size_t group = 0; group < groups.groupCount(); ++group) {
        if (groups.sizeOf(group) < 2) continue;
        slotOf[group] = shared.size();
        shared.emplace_back();
    }
    if (shared.empty()) return {};
    for (size_t index = 0; index < merged.size(); ++index) {
        const size_t group = groups.groupOfItem(index);
        if (group == CredentialGroups::kNone || slotOf[group] == CredentialGroups::kNone) continue;
        std::optional<Password> read;
        const Password* password = passwordIn(merged[index], read);
        shared[slotOf[group]].push_back({password->uuid(), password->updatedAtMs()});
    }
    std::vector<std::string> duplicates;
    for (const std::vector<Member>& members : shared) {
        const auto keeper =
            std::max_element(members.begin(), members.end(),
                             [](const Member& a, const Member& b) { return a.updatedAtMs < b.updatedAtMs; });
        for (auto each = members.begin(); each != members.end(); ++each) {
            if (each != keeper) duplicates.push_back(each->uuid);
        }
    }
    return duplicates;
}

// Of the duplicates, those whose deletion goes to a side: each that `held` says the side holds,
// once, at its last place (where deleting it again after the later ones leaves it).
template <class Held>
std::vector<std::string> deletedOnOneSide(const std::vector<std::string>& duplicates, Held held) {
    std::vector<std::string> deleted;
    std::unordered_set<std::string> seen;
    for (auto uuid = duplicates.rbegin(); uuid != duplicates.rend(); ++uuid) {
        if (held(*uuid) && seen.insert(*uuid).second) deleted.push_back(*uuid);
    }
    std::reverse(deleted.begin(), deleted.end());
    return deleted;
}

// The elements without those of the deleted uuids, then a deletion of each of these, in order.
template <class T, class MakeDeletion>
void replaceByDeletions(std::vector<T>& elements, const std::vector<std::string>& deleted,
                        MakeDeletion makeDeletion) {
    if (deleted.empty()) return;
    const std::unordered_set<std::string> deletedSet(deleted.begin(), deleted.end());
    std::erase_if(elements, [&](const T& each) { return deletedSet.count(each.uuid()) != 0; });
    for (const std::string& uuid : deleted)
        elements.push_back(makeDeletion(uuid));
}

// The merge's lists with the duplicates deleted from them, on each side that holds one.
PasswordsMergeResult withDuplicatesDeleted(std::vector<SyncItem> merged,
                                           std::vector<PasswordSyncAction> actions,
                                           std::vector<SyncItem> pushes, bool hasMutualDeletions,
                                           const std::vector<std::string>& duplicates,
                                           const std::unordered_set<std::string>& localUuids,
                                           const std::unordered_set<std::string>& remoteUuids) {
    const std::unordered_set<std::string> duplicateSet(duplicates.begin(), duplicates.end());
    std::erase_if(merged, [&](const SyncItem& item) { return duplicateSet.count(item.uuid()) != 0; });
    const std::unordered_set<std::string> actionUuids = uuidsOf(actions);
    const std::unordered_set<std::string> pushUuids = uuidsOf(pushes);
    const auto deletedOnHost = deletedOnOneSide(duplicates, [&](const std::string& uuid) {
        return actionUuids.count(uuid) != 0 || localUuids.count(uuid) != 0;
    });
    const auto deletedOnServer = deletedOnOneSide(duplicates, [&](const std::string& uuid) {
        return pushUuids.count(uuid) != 0 || remoteUuids.count(uuid) != 0;
    });
    replaceByDeletions(actions, deletedOnHost, [](const std::string& uuid) {
        return PasswordSyncAction(ActionType::DELETE, uuid, std::nullopt);
    });
    replaceByDeletions(pushes, deletedOnServer, [](const std::string& uuid) {
        return deletionOf(uuid, data::EntityTypeName::PASSWORD);
    });
    return PasswordsMergeResult(std::move(merged), std::move(actions), std::move(pushes), hasMutualDeletions);
}

std::unordered_set<std::string> keysOf(const ItemsByUuid& byUuid) {
    std::unordered_set<std::string> uuids;
    for (const std::string_view uuid : byUuid.uuids())
        uuids.emplace(uuid);
    return uuids;
}

}  // namespace

PasswordsMerger::PasswordMergerException::PasswordMergerException(const std::string& uuid,
                                                                  bool deletedLocally, bool deletedRemotely,
                                                                  const SyncItem* localItem,
                                                                  const SyncItem* remoteItem)
    : KurnoException(mergerExceptionMessage(uuid, deletedLocally, deletedRemotely, localItem, remoteItem),
                     "com.kurno.sync.merge.passwords.PasswordsMerger.PasswordMergerException") {}

PasswordsMergeResult PasswordsMerger::merge(const std::vector<SyncItem>& localItems,
                                            const std::vector<std::string>& locallyDeletedUuids,
                                            const std::vector<SyncItem>& remoteItems,
                                            const std::vector<std::string>& remotelyDeletedUuids,
                                            int64_t lastSyncTimeMs, bool isFirstSync) const {
    return merge(localItems, locallyDeletedUuids, remoteItems, remotelyDeletedUuids, lastSyncTimeMs,
                 isFirstSync, HostKnowledge{});
}

PasswordsMergeResult PasswordsMerger::merge(const std::vector<SyncItem>& localItems,
                                            const std::vector<std::string>& locallyDeletedUuids,
                                            const std::vector<SyncItem>& remoteItems,
                                            const std::vector<std::string>& remotelyDeletedUuids,
                                            int64_t lastSyncTimeMs, bool isFirstSync,
                                            const HostKnowledge& hostKnowledge) const {
    Lists lists;
    const UuidSet duplicates = isFirstSync ? firstSyncDuplicates(localItems, remoteItems, lists) : UuidSet();

    Sides sides{indexByUuid(localItems, duplicates),
                indexByUuid(remoteItems, UuidSet()),
                {locallyDeletedUuids.begin(), locallyDeletedUuids.end()},
                {remotelyDeletedUuids.begin(), remotelyDeletedUuids.end()},
                AgreedVersions(hostKnowledge.agreedItems),
                hostKnowledge.seenUntilMs};
    sides.deletedLocally.insert(duplicates.begin(), duplicates.end());
    bool hasMutualDeletions = false;
    for (const std::string_view uuid :
         uuidsToVisit(sides, locallyDeletedUuids, remotelyDeletedUuids, duplicates))
        mergeUuid(uuid, sides, lastSyncTimeMs, lists, hasMutualDeletions);

    normalizeHosts(lists);

    const std::vector<std::string> duplicateCredentials = duplicateUuids(lists.merged);
    if (duplicateCredentials.empty())
        return PasswordsMergeResult(std::move(lists.merged), std::move(lists.actions),
                                    std::move(lists.pushes), hasMutualDeletions);
    return withDuplicatesDeleted(std::move(lists.merged), std::move(lists.actions), std::move(lists.pushes),
                                 hasMutualDeletions, duplicateCredentials, keysOf(sides.local),
                                 keysOf(sides.remote));
}

PasswordsMergeResult PasswordsMerger::withDuplicatesRemoved(
    const PasswordsMergeResult& result, const std::unordered_set<std::string>& localUuids,
    const std::unordered_set<std::string>& remoteUuids) const {
    const std::vector<std::string> duplicates = duplicateUuids(result.mergedPasswordsList());
    if (duplicates.empty()) return result;
    return withDuplicatesDeleted(result.mergedPasswordsList(), result.clientSyncActions(),
                                 result.changesToPush(), result.hasMutualDeletions(), duplicates, localUuids,
                                 remoteUuids);
}

}  // namespace com::kurno::sync::merge::passwords
