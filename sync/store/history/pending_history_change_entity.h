/*
 * Holds one pending-history outbox row in memory: a uuid, a creation time, a payload and a deleted
 * flag, all set once by the constructor and read back through const getters. fields() pairs each
 * column name with the member that holds it, in the same order the members are declared.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::history {

// Row of table PendingHistoryChangeEntity: one local history change waiting for upload; the payload is empty
// for a deletion.
class PendingHistoryChangeEntity final : public StoredRow<PendingHistoryChangeEntity> {
public:
    // The dotted name of this row type, which differs from the table name it is stored under.
    static constexpr std::string_view kQualifiedName =
        "com.kurno.sync.store.history.PendingHistoryChangeEntity";

    // The strings are taken by value and moved in, so a caller passing temporaries pays no extra
    // copy.
    PendingHistoryChangeEntity(std::string uuid, int64_t createdAtMs, std::string payload, bool isDeleted)
        : uuid_(std::move(uuid)),
          createdAtMs_(createdAtMs),
          payload_(std::move(payload)),
          isDeleted_(isDeleted) {}

    static constexpr auto fields() {
        using util::field;
        // Only the payload is flagged masked; the uuid, the time and the flag are listed plain.
        return std::tuple{field("uuid", &PendingHistoryChangeEntity::uuid_),
                          field("createdAtMs", &PendingHistoryChangeEntity::createdAtMs_),
                          field("payload", &PendingHistoryChangeEntity::payload_, {.masked = true}),
                          field("isDeleted", &PendingHistoryChangeEntity::isDeleted_)};
    }

    const std::string& uuid() const { return uuid_; }
    // Stored as given: no unit conversion or clock reading happens here.
    int64_t createdAtMs() const { return createdAtMs_; }
    const std::string& payload() const { return payload_; }
    // Kept as a bool, so anything the store held for the flag has already been reduced to true or
    // false.
    bool isDeleted() const { return isDeleted_; }

private:
    std::string uuid_;
    int64_t createdAtMs_;
    std::string payload_;
    bool isDeleted_;
};

}  // namespace com::kurno::sync::store::history
