#include "sync/store/repository/history/history_repository.h"

#include "sync/data/adapter/entity_payloads.h"
#include "sync/store/repository/chunks.h"

namespace com::kurno::sync::data::repository::history {

void HistoryRepository::insert(const std::vector<entity::History>& histories, bool isDeleted) const {
    forEachChunk(histories, [&](std::span<const entity::History> chunk) {
        queries_.transaction([&] {
            for (const auto& entry : chunk) {
                queries_.insert(entry.uuid(), adapter::toJsonString(entry), entry.createdAtMs(), isDeleted);
            }
        });
    });
}

std::vector<store::history::PendingHistoryChangeEntity> HistoryRepository::getAll() const {
    return queries_.getAll().executeAsList();
}

void HistoryRepository::removeByUuids(const std::vector<std::string>& uuids) const {
    forEachChunkAsList(uuids, [&](const std::vector<std::string>& chunk) { queries_.removeByUuids(chunk); });
}

void HistoryRepository::removeAll() const {
    queries_.removeAll();
}

}  // namespace com::kurno::sync::data::repository::history
