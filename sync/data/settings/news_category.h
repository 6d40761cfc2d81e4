/*
 * Declares a news-category record with two texts, an enabled flag and a signed position, read
 * through getters. fields() pairs each JSON key with its member, and the tests show that written
 * JSON and toString follow this order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "sync/data/model/record.h"

namespace com::kurno::sync::data::settings {

// One category of the news feed, with whether the user reads it and where it stands.
class NewsCategory final : public util::Record<NewsCategory> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.settings.NewsCategory";

    NewsCategory(std::string id, std::string title, bool isEnabled, int32_t order)
        : id_(std::move(id)), title_(std::move(title)), isEnabled_(isEnabled), order_(order) {}

    static constexpr auto fields() {
        using util::field;
        // Keep this order: written output lists fields as here, while reading accepts keys in any
        // order.
        return std::tuple{field("id", &NewsCategory::id_), field("title", &NewsCategory::title_),
                          field("isEnabled", &NewsCategory::isEnabled_),
                          field("order", &NewsCategory::order_)};
    }

    const std::string& id() const { return id_; }
    const std::string& title() const { return title_; }
    bool isEnabled() const { return isEnabled_; }
    int32_t order() const { return order_; }

private:
    std::string id_;
    std::string title_;
    bool isEnabled_;
    int32_t order_;
};

}  // namespace com::kurno::sync::data::settings
