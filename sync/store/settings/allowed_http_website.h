#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::settings {

// Row of table AllowedHttpWebsite: one local change of the sites allowed over plain HTTP, waiting for upload.
class AllowedHttpWebsite final : public StoredRow<AllowedHttpWebsite> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.settings.AllowedHttpWebsite";

    AllowedHttpWebsite(std::string uuid, std::string payload, bool isDeleted)
        : uuid_(std::move(uuid)), payload_(std::move(payload)), isDeleted_(isDeleted) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("uuid", &AllowedHttpWebsite::uuid_),
                          field("payload", &AllowedHttpWebsite::payload_, {.masked = true}),
                          field("isDeleted", &AllowedHttpWebsite::isDeleted_)};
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
