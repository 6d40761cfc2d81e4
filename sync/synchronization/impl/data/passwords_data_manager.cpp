/*
 * Keeps the offset, passwords and library-settings repositories it is given, and clears the
 * passwords scope through them.
 */
#include "sync/synchronization/impl/data/passwords_data_manager.h"

#include <utility>

namespace com::kurno::sync::synchronization::impl::data {

PasswordsDataManager::PasswordsDataManager(
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::passwords::PasswordsRepository> passwordsRepository,
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository)
    : offsetRepository_(std::move(offsetRepository)),
      passwordsRepository_(std::move(passwordsRepository)),
      sdkSettingsRepository_(std::move(sdkSettingsRepository)) {}

void PasswordsDataManager::clearData() {
    passwordsRepository_->removeAll();
    // Passing nullopt forgets the offset: the row stays, holding NULL, so the scope's next run
    // starts without one.
    offsetRepository_->setPasswordsOffset(std::nullopt);
    sdkSettingsRepository_->setLatestPasswordsSyncTimeMs(0);
    sdkSettingsRepository_->setLatestPasswordsAppliedTimeMs(0);
}

}  // namespace com::kurno::sync::synchronization::impl::data
