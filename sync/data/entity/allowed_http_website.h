#pragma once

#include <string>
#include <tuple>

#include "sync/data/model/record.h"

namespace com::kurno::sync::data::entity {

// A site that the user allows over plain HTTP. Its host also serves as the item's uuid.
class AllowedHttpWebsite final : public util::Record<AllowedHttpWebsite> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.entity.AllowedHttpWebsite";

    explicit AllowedHttpWebsite(std::string host) : host_(std::move(host)) {}

    static constexpr auto fields() { return std::tuple{util::field("host", &AllowedHttpWebsite::host_)}; }

    const std::string& host() const { return host_; }

private:
    std::string host_;
};

}  // namespace com::kurno::sync::data::entity
