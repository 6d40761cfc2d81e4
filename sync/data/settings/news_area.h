#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "sync/data/model/record.h"

namespace com::kurno::sync::data::settings {

// A news area a host can offer for choice; the library passes it through to hosts only.
class NewsArea final : public util::Record<NewsArea> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.settings.NewsArea";

    NewsArea(std::string areaId, std::string areaName)
        : areaId_(std::move(areaId)), areaName_(std::move(areaName)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("areaId", &NewsArea::areaId_), field("areaName", &NewsArea::areaName_)};
    }

    const std::string& areaId() const { return areaId_; }
    const std::string& areaName() const { return areaName_; }

private:
    std::string areaId_;
    std::string areaName_;
};

}  // namespace com::kurno::sync::data::settings
