/*
 * Declares the three log severities and registers their qualified name and printed names with the
 * enum utilities; names follow declaration order, as the tests' ordinal and name checks expect.
 */
#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::client {

enum class LogLevel { INFO, WARNING, ERROR };

}  // namespace com::kurno::sync::client

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::client::LogLevel> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.client.LogLevel";
    static constexpr std::array<std::string_view, 3> names{"INFO", "WARNING", "ERROR"};
};
