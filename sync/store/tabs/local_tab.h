#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::tabs {

// Row of table LocalTab: one change of this device's open tabs waiting for upload; the payload is empty for a deletion.
class LocalTab final : public StoredRow<LocalTab> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.tabs.LocalTab";

    LocalTab(std::string uuid, std::string payload, bool isDeleted)
        : uuid_(std::move(uuid)), payload_(std::move(payload)), isDeleted_(isDeleted) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("uuid", &LocalTab::uuid_), field("payload", &LocalTab::payload_, {.masked = true}),
                          field("isDeleted", &LocalTab::isDeleted_)};
    }

    const std::string& uuid() const { return uuid_; }
    const std::string& payload() const { return payload_; }
    bool isDeleted() const { return isDeleted_; }

private:
    std::string uuid_;
    std::string payload_;
    bool isDeleted_;
};

}  // namespace com::kurno::sync::store::tabs
