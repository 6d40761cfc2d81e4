#pragma once

#include <string_view>

#include "sync/store/payload_row.h"

namespace com::kurno::sync::store::tabs {

// Row of table LocalTab: one change of this device's open tabs waiting for upload; the payload is empty for a
// deletion.
class LocalTab final : public PayloadRow<LocalTab> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.tabs.LocalTab";

    using PayloadRow::PayloadRow;
};

}  // namespace com::kurno::sync::store::tabs
