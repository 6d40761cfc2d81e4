#pragma once

#include <string_view>

#include "sync/store/payload_row.h"

namespace com::kurno::sync::store::settings {

// Row of table AllowedHttpWebsite: one local change of the sites allowed over plain HTTP, waiting for upload.
class AllowedHttpWebsite final : public PayloadRow<AllowedHttpWebsite> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.settings.AllowedHttpWebsite";

    using PayloadRow::PayloadRow;
};

}  // namespace com::kurno::sync::store::settings
