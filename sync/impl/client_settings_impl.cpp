#include "sync/impl/client_settings_impl.h"

#include "sync/data/model/enum.h"

namespace com::kurno::sync::impl {

ClientSettingsImpl::ClientSettingsImpl() {
    for (size_t ordinal = 0; ordinal < util::enumCount<data::settings::SettingKey>(); ++ordinal) {
        unsupportedSettingKeys_.push_back(static_cast<data::settings::SettingKey>(ordinal));
    }
}

// A new record on every read, so that no reader shares one with another.
data::settings::NewsSettings ClientSettingsImpl::newsSettings() const {
    return data::settings::NewsSettings(std::nullopt, std::nullopt, std::nullopt, {});
}

}  // namespace com::kurno::sync::impl
