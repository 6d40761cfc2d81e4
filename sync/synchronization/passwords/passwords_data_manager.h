#pragma once

#include <memory>

#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/store/repository/passwords/passwords_repository.h"
#include "sync/synchronization/setup/entity_data_manager.h"

namespace com::kurno::sync::synchronization::impl::data {

// The passwords' local state: the deletion outbox, the last synchronized passwords, the offset
// and the time of the last password sync. The end-to-end keys are not part of it. Passwords
// need no import: every sync reads the host's whole list.
class PasswordsDataManager final : public setup::EntityDataManager {
public:
    PasswordsDataManager(
        std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
        std::shared_ptr<sync::data::repository::passwords::PasswordsRepository> passwordsRepository,
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository);

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.data.PasswordsDataManager",
                      setup::EntityDataManager)

    sync::data::synchronization::SyncScope scope() const override {
        return sync::data::synchronization::SyncScope::PASSWORDS;
    }
    void clearData() override;
    void performInitialSetup() override {}
    ResetWrites readHostForReset() override;

private:
    // Where this device stands in the server's log: forgotten, the next run reads it from its start.
    void forgetLogPosition();

    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository_;
    std::shared_ptr<sync::data::repository::passwords::PasswordsRepository> passwordsRepository_;
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository_;
};

}  // namespace com::kurno::sync::synchronization::impl::data
