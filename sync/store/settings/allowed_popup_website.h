#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::settings {

// Row of table AllowedPopupWebsite: one local change of the sites allowed to open pop-ups, waiting for upload.
class AllowedPopupWebsite final : public StoredRow<AllowedPopupWebsite> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.settings.AllowedPopupWebsite";

    AllowedPopupWebsite(std::string uuid, std::string payload, bool isDeleted)
        : uuid_(std::move(uuid)), payload_(std::move(payload)), isDeleted_(isDeleted) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("uuid", &AllowedPopupWebsite::uuid_),
                          field("payload", &AllowedPopupWebsite::payload_, {.masked = true}),
                          field("isDeleted", &AllowedPopupWebsite::isDeleted_)};
    }

    const std::string& uuid() const { return uuid_; }
    const std::string& payload() const { return payload_; }
    bool isDeleted() const { return isDeleted_; }

private:
    std::string uuid_;
    std::string payload_;
    bool isDeleted_;
};

}  // namespace com::kurno::sync::store::settings
