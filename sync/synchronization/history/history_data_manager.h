#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sync/client/client_data_provider.h"
#include "sync/client/client_settings.h"
#include "sync/store/repository/history/history_repository.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/synchronization/setup/entity_data_manager.h"

namespace com::kurno::sync::synchronization::impl::data {

// The history's local state: its outbox and its offset. The import queues the host's recent
// history, unless the host clears its history on exit.
class HistoryDataManager final : public setup::EntityDataManager {
public:
    // The most entries the import asks of the host.
    static constexpr int32_t kImportLimit = 10000;

    HistoryDataManager(std::shared_ptr<client::ClientDataProvider> clientDataProvider,
                       std::shared_ptr<client::ClientSettings> clientSettings,
                       std::shared_ptr<sync::data::repository::history::HistoryRepository> historyRepository,
                       std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository);

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.data.HistoryDataManager", setup::EntityDataManager)

    sync::data::synchronization::SyncScope scope() const override {
        return sync::data::synchronization::SyncScope::HISTORY;
    }
    void clearData() override;
    void performInitialSetup() override;
    ResetWrites readHostForReset() override;
    std::vector<store::TableWrites> outboxWrites() const override;

private:
    // The host's entries an import queues: none while the host clears its history on exit.
    std::vector<sync::data::entity::History> readHostHistory() const;
    // The queued rows less those an earlier import queued of entries the new import queued again.
    std::vector<store::history::PendingHistoryChangeEntity> withoutRowsImportedAgain(
        std::vector<store::history::PendingHistoryChangeEntity> queued) const;

    std::shared_ptr<client::ClientDataProvider> clientDataProvider_;
    std::shared_ptr<client::ClientSettings> clientSettings_;
    std::shared_ptr<sync::data::repository::history::HistoryRepository> historyRepository_;
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository_;
};

}  // namespace com::kurno::sync::synchronization::impl::data
