#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sync/data/model/enum.h"
#include "sync/data/model/object.h"

// Enumeration constants as objects, for the few places that hand them across the C interface;
// enum.h itself stays free of the object model so that the many files using only names and
// ordinals do not depend on it.
namespace com::kurno::sync::util {

template <DescribedEnum E>
const TypeInfo& enumType() {
    static const TypeInfo type{std::string(EnumDescriptor<E>::qualifiedName), {&Object::staticType()}};
    return type;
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
