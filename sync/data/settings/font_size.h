/*
 * Declares the text-size enum and its descriptor, which gives a qualified name and each value's
 * name.
 */
#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::data::settings {

// The browser's text size.
enum class FontSize { REGULAR, SMALL, LARGE };

}  // namespace com::kurno::sync::data::settings

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::data::settings::FontSize> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.data.settings.FontSize";
    // Names follow the enumerator order.
    static constexpr std::array<std::string_view, 3> names{"REGULAR", "SMALL", "LARGE"};
};
