#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::data::settings {

// The look of the speed-dial page. OTHER stands for a theme this vocabulary cannot name, so a
// synced OTHER is never applied to the host.
enum class SpeedDialTheme { OTHER, DEFAULT, KURNO, HAWAIIAN_MIX, CITY, SURFER, VILLAGE, FLOWERS, DREAMS };

}  // namespace com::kurno::sync::data::settings

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::data::settings::SpeedDialTheme> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.data.settings.SpeedDialTheme";
    static constexpr std::array<std::string_view, 9> names{
        "OTHER", "DEFAULT", "KURNO", "HAWAIIAN_MIX", "CITY", "SURFER", "VILLAGE", "FLOWERS", "DREAMS"};
};
