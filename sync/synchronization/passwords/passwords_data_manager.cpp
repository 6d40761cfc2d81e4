#include "sync/synchronization/passwords/passwords_data_manager.h"

#include <utility>

namespace com::kurno::sync::synchronization::impl::data {

PasswordsDataManager::PasswordsDataManager(
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::passwords::PasswordsRepository> passwordsRepository,
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository)
    : offsetRepository_(std::move(offsetRepository)),
      passwordsRepository_(std::move(passwordsRepository)),
      sdkSettingsRepository_(std::move(sdkSettingsRepository)) {}

// What the host has applied stays known: a reset forgets where this device stands in the
// server's log, not which server versions its host has seen. Forgetting that too would let an old
// server version undo a deletion the host makes after the reset.
void PasswordsDataManager::clearData() {
    passwordsRepository_->removeAll();
    forgetLogPosition();
}

// Nothing of the host is read: every run reads its whole list. The queued deletions and the last
// agreed versions stay: the server's log, read again from its start, brings another device's
// deletion of a password this device pushed long ago, and only the agreed version tells that the
// host's copy is no change of its user's to be pushed again.
PasswordsDataManager::ResetWrites PasswordsDataManager::readHostForReset() {
    return [this] { forgetLogPosition(); };
}

void PasswordsDataManager::forgetLogPosition() {
    offsetRepository_->setPasswordsOffset(std::nullopt);
    sdkSettingsRepository_->setLatestPasswordsSyncTimeMs(0);
}

}  // namespace com::kurno::sync::synchronization::impl::data
