#pragma once

#include <string_view>

#include "sync/store/uuid_row.h"

namespace com::kurno::sync::store::passwords {

// Row of table DeletedPasswordEntity: a password deleted locally whose deletion has not reached the server
// yet.
class DeletedPasswordEntity final : public UuidRow<DeletedPasswordEntity> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.passwords.DeletedPasswordEntity";

    using UuidRow::UuidRow;
};

}  // namespace com::kurno::sync::store::passwords
