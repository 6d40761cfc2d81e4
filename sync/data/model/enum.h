#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sync/data/model/hash.h"

namespace com::kurno::sync::util {

// Every enumeration of the library is a plain `enum class` whose constants are declared in
// ordinal order, plus a specialisation of this descriptor:
//
//   template <> struct EnumDescriptor<ActionType> {
//       static constexpr std::string_view qualifiedName = "com.kurno....ActionType";
//       static constexpr std::array<std::string_view, 3> names{"REPLACE", "DELETE", "CHANGE_UUID"};
//   };
template <class E>
struct EnumDescriptor;

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires {
    EnumDescriptor<E>::qualifiedName;
    EnumDescriptor<E>::names;
};

template <DescribedEnum E>
constexpr int32_t enumOrdinal(E value) {
    return static_cast<int32_t>(value);
}

template <DescribedEnum E>
constexpr std::string_view enumName(E value) {
    return EnumDescriptor<E>::names.at(static_cast<size_t>(value));
}

template <DescribedEnum E>
constexpr size_t enumCount() {
    return EnumDescriptor<E>::names.size();
}

// Constants in declaration order.
template <DescribedEnum E>
const std::vector<E>& enumValues() {
    static const std::vector<E> values = [] {
        std::vector<E> all;
        for (size_t i = 0; i < enumCount<E>(); ++i) {
            all.push_back(static_cast<E>(i));
        }
        return all;
    }();
    return values;
}

// Case-sensitive lookup by constant name.
template <DescribedEnum E>
std::optional<E> enumFromName(std::string_view name) {
    const auto& names = EnumDescriptor<E>::names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// A constant's hash is fixed for the life of the process (it is never stored or sent).
template <DescribedEnum E>
int32_t enumHash(E value) {
    return combineHash(utf16Hash(EnumDescriptor<E>::qualifiedName), enumOrdinal(value));
}

}  // namespace com::kurno::sync::util
