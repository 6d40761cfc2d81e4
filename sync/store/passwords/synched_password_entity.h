#pragma once

#include <string_view>

#include "sync/store/payload_row.h"

namespace com::kurno::sync::store::passwords {

// Row of table SynchedPasswordEntity: one password item of the last synchronized server state.
class SynchedPasswordEntity final : public PayloadRow<SynchedPasswordEntity> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.passwords.SynchedPasswordEntity";

    using PayloadRow::PayloadRow;
};

}  // namespace com::kurno::sync::store::passwords
