/*
 * Defines the boxes a host uses for nullable scalars: twelve tag structs, each naming a value type
 * and a qualified name, plus BoxObject templated on a tag and the unit object. Each BoxObject
 * instantiation builds its own TypeInfo with Object as its only base. equals matches only the same
 * instantiation holding an equal value. Text forms go through the boxText overloads and
 * charBoxText.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sync/data/model/object.h"

namespace com::kurno::sync::capi {

// The kinds of nullable numbers a host boxes; each kind has its own class, so that a box of
// one kind given where another is expected is refused.
#define KURNO_BOX_KIND(Kind, ValueType)                           \
    struct Kind##Box {                                            \
        using Value = ValueType;                                  \
        static constexpr std::string_view kQualifiedName = #Kind; \
    };
// Char and UShort both hold uint16_t but remain different classes, so a Char box is refused where
// a UShort box is expected.
KURNO_BOX_KIND(Byte, int8_t)
KURNO_BOX_KIND(Short, int16_t)
KURNO_BOX_KIND(Int, int32_t)
KURNO_BOX_KIND(Long, int64_t)
KURNO_BOX_KIND(Float, float)
KURNO_BOX_KIND(Double, double)
KURNO_BOX_KIND(Char, uint16_t)
KURNO_BOX_KIND(Boolean, bool)
KURNO_BOX_KIND(UByte, uint8_t)
KURNO_BOX_KIND(UShort, uint16_t)
KURNO_BOX_KIND(UInt, uint32_t)
KURNO_BOX_KIND(ULong, uint64_t)
#undef KURNO_BOX_KIND

std::string boxText(int64_t value);
std::string boxText(uint64_t value);
std::string boxText(double value);
std::string boxText(bool value);
std::string charBoxText(uint16_t value);

// An immutable boxed value.
template <class Kind>
class BoxObject final : public util::Object {
public:
    using Value = typename Kind::Value;
    explicit BoxObject(Value value) : value_(value) {}

    static const util::TypeInfo& staticType() {
        // A function-local static is built once on first use and shared by all boxes of this kind;
        // the name comes from the tag, e.g. "Int".
        static const util::TypeInfo type{std::string(Kind::kQualifiedName), {&Object::staticType()}};
        return type;
    }
    const util::TypeInfo& type() const override { return staticType(); }
    Value value() const { return value_; }

    bool equals(const Object& other) const override {
        // dynamic_cast succeeds only for the same instantiation, so a Long box of 5 never equals
        // an Int box of 5.
        const auto* box = dynamic_cast<const BoxObject*>(&other);
        return box != nullptr && box->value_ == value_;
    }
    // The value is converted to int64 and then cut to 32 bits. A float 1.5 hashes to 1, and an
    // int64 of 4294967303 (2^32 + 7) hashes to 7.
    int32_t hashCode() const override { return static_cast<int32_t>(static_cast<int64_t>(value_)); }
    std::string toString() const override {
        // bool is tested first because it is not signed and would otherwise reach the uint64
        // branch. CharBox comes before the unsigned branch because only the tag, not the uint16_t
        // type, tells it apart from UShort.
        if constexpr (std::is_same_v<Value, bool>) {
            return boxText(value_);
        } else if constexpr (std::is_same_v<Kind, CharBox>) {
            return charBoxText(value_);
        } else if constexpr (std::is_floating_point_v<Value>) {
            return boxText(static_cast<double>(value_));
        } else if constexpr (std::is_signed_v<Value>) {
            return boxText(static_cast<int64_t>(value_));
        } else {
            return boxText(static_cast<uint64_t>(value_));
        }
    }

private:
    Value value_;
};

// The unit value: one object for the process.
class UnitObject final : public util::Object {
public:
    static const util::TypeInfo& staticType();
    const util::TypeInfo& type() const override { return staticType(); }
    std::string toString() const override { return "Unit"; }
};

}  // namespace com::kurno::sync::capi
