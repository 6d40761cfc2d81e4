#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "sync/data/model/exception.h"
#include "sync/data/model/object.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/merge/passwords/passwords_merge_result.h"

namespace com::kurno::sync::merge::passwords {

// The engine's own three-way merge of saved passwords: for every uuid, what the host changes,
// what goes to the server and what both sides then agree on. Holds no state.
class PasswordsMerger final : public util::Object {
public:
    using SyncItem = data::synchronization::SyncItem;

    // A uuid for which neither side has a readable password and that neither side deleted.
    // The message shows both items in their text forms, which mask the payload.
    class PasswordMergerException : public util::KurnoException {
    public:
        PasswordMergerException(const std::string& uuid, bool deletedLocally, bool deletedRemotely,
                                const SyncItem* localItem, const SyncItem* remoteItem);
    };

    KURNO_OBJECT_TYPE("com.kurno.sync.merge.passwords.PasswordsMerger", util::Object)

    // remoteItems is the server's state (PasswordsServerStateCalculator); lastSyncTimeMs tells
    // changes made since the last sync from older ones. On a first sync, a local password with
    // the host, login and password of a server password under another uuid is deleted on the host.
    // Fails with PasswordMergerException, or on a first sync with the payload reader's error.
    PasswordsMergeResult merge(const std::vector<SyncItem>& localItems,
                               const std::vector<std::string>& locallyDeletedUuids,
                               const std::vector<SyncItem>& remoteItems,
                               const std::vector<std::string>& remotelyDeletedUuids, int64_t lastSyncTimeMs,
                               bool isFirstSync) const;

    // What the engine knows the host held beyond the last sync time, after a run that was cut
    // short once the host had applied its changes.
    struct HostKnowledge {
        // The start of the latest run whose changes the host applied: a server version no newer
        // than that was on the host before it deleted the password, so the deletion wins over it.
        int64_t seenUntilMs = 0;
        // The versions both sides last agreed on: a password one side still holds exactly as
        // agreed has no change of that side's own, so the other side's deletion wins over it.
        std::vector<SyncItem> agreedItems;
    };
    // As above, with a deletion also winning over what the host is known to have held.
    PasswordsMergeResult merge(const std::vector<SyncItem>& localItems,
                               const std::vector<std::string>& locallyDeletedUuids,
                               const std::vector<SyncItem>& remoteItems,
                               const std::vector<std::string>& remotelyDeletedUuids, int64_t lastSyncTimeMs,
                               bool isFirstSync, const HostKnowledge& hostKnowledge) const;

    // Keeps, of merged passwords with equal host, login and password, the first one changed last;
    // the others are deleted on the host when the host has them (an action or a uuid of
    // localUuids) and on the server when the server has them (a push or a uuid of remoteUuids).
    PasswordsMergeResult withDuplicatesRemoved(const PasswordsMergeResult& result,
                                               const std::unordered_set<std::string>& localUuids,
                                               const std::unordered_set<std::string>& remoteUuids) const;
};

}  // namespace com::kurno::sync::merge::passwords
