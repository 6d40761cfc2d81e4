#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/store/repository/history/history_repository.h"

namespace com::kurno::sync::synchronization::impl {

// The history outbox as one run read it, in table order: each row's uuid, payload and deleted
// flag, all the push and the clean-up after it need. A large outbox is held as bytes packed back
// to back in large blocks rather than as one item of three strings a row, which would take about
// twice the memory; the items a push window sends are made from it a window at a time.
class HistoryOutboxRead {
public:
    using SyncItem = data::synchronization::SyncItem;

    // Every row of the outbox, read in one pass.
    static HistoryOutboxRead read(const data::repository::history::HistoryRepository& repository);

    // One row read: views of the bytes held here, valid while the outbox is.
    class Row {
    public:
        std::string_view uuid() const { return {bytes_, uuidSize_}; }
        std::string_view payload() const { return {bytes_ + uuidSize_, payloadSize_}; }
        bool isDeleted() const { return isDeleted_; }

    private:
        friend class HistoryOutboxRead;
        Row(const char* bytes, uint32_t uuidSize, uint32_t payloadSize, bool isDeleted)
            : bytes_(bytes), uuidSize_(uuidSize), payloadSize_(payloadSize), isDeleted_(isDeleted) {}

        const char* bytes_;  // the uuid, followed by the payload
        uint32_t uuidSize_;
        uint32_t payloadSize_;
        bool isDeleted_;
    };

    size_t size() const { return rows_.size(); }
    std::span<const Row> rows() const { return rows_; }

    // The items of count rows from first on, as the outbox's items are made: entity history, the
    // payload kept also for a deletion.
    std::vector<SyncItem> items(size_t first, size_t count) const;

private:
    // Where the next row's bytes go: the current block, or a new one when they do not fit.
    char* place(size_t size);
    Row keep(std::string_view uuid, std::string_view payload, bool isDeleted);

    std::vector<Row> rows_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t blockFree_ = 0;
    char* blockEnd_ = nullptr;
};

}  // namespace com::kurno::sync::synchronization::impl
