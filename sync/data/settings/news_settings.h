#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sync/data/model/record.h"
#include "sync/data/settings/news_category.h"

namespace com::kurno::sync::data::settings {

// The news feed's region, area and categories: the value of the NEWS_SETTINGS_JSON setting,
// which travels as this record's JSON text. Every key is required on reading; the three texts
// may be null.
// Not final: the C interface derives a record that keeps the very list a host built it from.
class NewsSettings : public util::Record<NewsSettings> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.settings.NewsSettings";

    NewsSettings(std::optional<std::string> regionId, std::optional<std::string> areaId,
                 std::optional<std::string> areaName, std::vector<NewsCategory> categories)
        : regionId_(std::move(regionId)),
          areaId_(std::move(areaId)),
          areaName_(std::move(areaName)),
          categories_(std::move(categories)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{
            field("regionId", &NewsSettings::regionId_), field("areaId", &NewsSettings::areaId_),
            field("areaName", &NewsSettings::areaName_), field("categories", &NewsSettings::categories_)};
    }

    const std::optional<std::string>& regionId() const { return regionId_; }
    const std::optional<std::string>& areaId() const { return areaId_; }
    const std::optional<std::string>& areaName() const { return areaName_; }
    const std::vector<NewsCategory>& categories() const { return categories_; }

private:
    std::optional<std::string> regionId_;
    std::optional<std::string> areaId_;
    std::optional<std::string> areaName_;
    std::vector<NewsCategory> categories_;
};

}  // namespace com::kurno::sync::data::settings
