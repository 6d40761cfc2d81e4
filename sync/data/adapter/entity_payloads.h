#pragma once

#include <string>
#include <string_view>

#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/history.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/setting.h"
#include "sync/data/entity/tab.h"
#include "sync/data/settings/news_settings.h"

namespace com::kurno::sync::data::adapter {

// Entities to their payload texts (compact JSON, every field in declared order). Never fails.
std::string toJsonString(const entity::Bookmark& bookmark);
std::string toJsonString(const entity::Password& password);
std::string toJsonString(const entity::Setting& setting);
std::string toJsonString(const entity::AllowedHttpWebsite& website);
std::string toJsonString(const entity::AllowedPopupWebsite& website);
std::string toJsonString(const entity::Tab& tab);
std::string toJsonString(const entity::History& history);
std::string toJsonString(const settings::NewsSettings& newsSettings);

// Payload texts to entities: strict reading; bad input fails with the JSON reading error.
entity::Bookmark toBookmark(std::string_view payload);
entity::Password toPassword(std::string_view payload);
entity::Setting toSetting(std::string_view payload);
entity::AllowedHttpWebsite toAllowedHttpWebsite(std::string_view payload);
entity::AllowedPopupWebsite toAllowedPopupWebsite(std::string_view payload);
entity::Tab toTab(std::string_view payload);
entity::History toHistory(std::string_view payload);

}  // namespace com::kurno::sync::data::adapter
