#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sync/data/model/hash.h"
#include "sync/data/model/object.h"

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

template <DescribedEnum E>
const TypeInfo& enumType() {
    static const TypeInfo type{std::string(EnumDescriptor<E>::qualifiedName), {&Object::staticType()}};
    return type;
}

// A constant's hash is fixed for the life of the process (it is never stored or sent).
template <DescribedEnum E>
int32_t enumHash(E value) {
    return combineHash(utf16Hash(EnumDescriptor<E>::qualifiedName), enumOrdinal(value));
}

// An enumeration constant as a process-wide shared object, for hosts that hold constants
// by handle: the same object on every call.
class EnumConstant final : public Object {
public:
    EnumConstant(const TypeInfo& type, int32_t ordinal, std::string_view name, int32_t hash)
        : type_(type), ordinal_(ordinal), name_(name), hash_(hash) {}

    const TypeInfo& type() const override { return type_; }
    int32_t ordinal() const { return ordinal_; }
    const std::string& name() const { return name_; }
    bool equals(const Object& other) const override { return this == &other; }
    int32_t hashCode() const override { return hash_; }
    std::string toString() const override { return name_; }

private:
    const TypeInfo& type_;
    int32_t ordinal_;
    std::string name_;
    int32_t hash_;
};

template <DescribedEnum E>
const std::shared_ptr<const EnumConstant>& enumConstant(E value) {
    static const std::vector<std::shared_ptr<const EnumConstant>> constants = [] {
        std::vector<std::shared_ptr<const EnumConstant>> all;
        for (E each : enumValues<E>()) {
            all.push_back(std::make_shared<const EnumConstant>(enumType<E>(), enumOrdinal(each),
                                                               enumName(each), enumHash(each)));
        }
        return all;
    }();
    return constants.at(static_cast<size_t>(value));
}

}  // namespace com::kurno::sync::util
