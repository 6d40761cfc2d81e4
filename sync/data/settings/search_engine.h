/*
 * Declares the choices for the browser's default search engine and registers them with the util
 * enum descriptor, whose qualified name and names array describe the enum.
 */
#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::data::settings {

// The browser's default search engine.
enum class SearchEngine {
    GOOGLE,
    YAHOO,
    BING,
    DUCKDUCKGO,
    YANDEX,
    BAIDU,
    YAHOO_JAPAN,
    WIKIPEDIA,
    YOUTUBE,
    AMAZON,
    KURNO_FIND,
};

}  // namespace com::kurno::sync::data::settings

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::data::settings::SearchEngine> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.data.settings.SearchEngine";
    // The array size, 11, must equal the number of constants, and each name sits at its constant's
    // position; the settings test checks this order.
    static constexpr std::array<std::string_view, 11> names{"GOOGLE",  "YAHOO",  "BING",        "DUCKDUCKGO",
                                                            "YANDEX",  "BAIDU",  "YAHOO_JAPAN", "WIKIPEDIA",
                                                            "YOUTUBE", "AMAZON", "KURNO_FIND"};
};
