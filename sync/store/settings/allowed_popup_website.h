#pragma once

#include <string_view>

#include "sync/store/payload_row.h"

namespace com::kurno::sync::store::settings {

// Row of table AllowedPopupWebsite: one local change of the sites allowed to open pop-ups, waiting for
// upload.
class AllowedPopupWebsite final : public PayloadRow<AllowedPopupWebsite> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.settings.AllowedPopupWebsite";

    using PayloadRow::PayloadRow;
};

}  // namespace com::kurno::sync::store::settings
