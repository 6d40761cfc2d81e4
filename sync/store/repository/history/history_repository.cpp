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

}  // namespace com::kurno::sync::data::repository::history
