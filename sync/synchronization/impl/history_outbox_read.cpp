#include "sync/synchronization/impl/history_outbox_read.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "sync/data/entity_type_name.h"

namespace com::kurno::sync::synchronization::impl {

namespace {

// Large enough that a block's own bookkeeping is nothing beside it, small enough that the unused
// end of the last block is too.
constexpr size_t kBlockSize = size_t{1} << 20;
// A row this large gets a block of its own, so that it does not leave most of one unused.
constexpr size_t kOwnBlockFrom = kBlockSize / 4;

uint32_t sizeOfText(std::string_view text) {
    if (text.size() > UINT32_MAX) throw std::length_error("A history row's text is too long to hold.");
    return static_cast<uint32_t>(text.size());
}

}  // namespace

HistoryOutboxRead HistoryOutboxRead::read(const data::repository::history::HistoryRepository& repository) {
    HistoryOutboxRead outbox;
    outbox.rows_ =
        repository.getAll([&outbox](std::string uuid, int64_t, std::string payload, bool isDeleted) {
            return outbox.keep(uuid, payload, isDeleted);
        });
    return outbox;
}

std::vector<data::synchronization::SyncItem> HistoryOutboxRead::items(size_t first, size_t count) const {
    std::vector<SyncItem> made;
    made.reserve(count);
    for (const Row& row : rows().subspan(first, count))
        made.emplace_back(std::string(row.uuid()), data::EntityTypeName::HISTORY, std::string(row.payload()),
                          row.isDeleted());
    return made;
}

char* HistoryOutboxRead::place(size_t size) {
    if (size >= kOwnBlockFrom)
        return blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(size)).get();
    if (size > blockFree_) {
        blockEnd_ = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(kBlockSize)).get();
        blockFree_ = kBlockSize;
    }
    char* placed = blockEnd_;
    blockEnd_ += size;
    blockFree_ -= size;
    return placed;
}

HistoryOutboxRead::Row HistoryOutboxRead::keep(std::string_view uuid, std::string_view payload,
                                               bool isDeleted) {
    const uint32_t uuidSize = sizeOfText(uuid);
    const uint32_t payloadSize = sizeOfText(payload);
    char* bytes = place(size_t{uuidSize} + payloadSize);
    if (uuidSize > 0) std::memcpy(bytes, uuid.data(), uuidSize);
    if (payloadSize > 0) std::memcpy(bytes + uuidSize, payload.data(), payloadSize);
    return Row(bytes, uuidSize, payloadSize, isDeleted);
}

}  // namespace com::kurno::sync::synchronization::impl
