#pragma once

#include <memory>
#include <string>

#include "sync/data/json/json_codec.h"
#include "sync/data/json/value_reader.h"
#include "sync/data/model/enum_constant.h"

namespace com::kurno::sync::util {

// The shared JSON reader and writer of an enumeration, over its process-wide constant objects:
// a constant travels as its name, and reading any other text (case differs too) fails.
template <DescribedEnum E>
class EnumCodec final : public JsonCodec {
public:
    using JsonCodec::JsonCodec;
    // The codec object's own class, "<enumeration's qualified name>.JsonCodec".
    static const TypeInfo& staticType() {
        static const TypeInfo type{std::string(EnumDescriptor<E>::qualifiedName) + ".JsonCodec",
                                   {&JsonCodec::staticType()}};
        return type;
    }
    const TypeInfo& type() const override { return staticType(); }
    // Writes the constant, which must be one of this enumeration's constant objects.
    void write(JsonWriter& writer, const Object& value) const override {
        writer.value(static_cast<const EnumConstant&>(value).name());
    }
    std::shared_ptr<const Object> read(const nlohmann::json& node) const override {
        return enumConstant(ValueReader<E>::read(node, {EnumDescriptor<E>::qualifiedName, {}}));
    }
};

// Built once: layout named after the enumeration, its elements the constants' names in order.
template <DescribedEnum E>
const std::shared_ptr<const JsonCodec>& enumCodec() {
    static const std::shared_ptr<const JsonCodec> instance = std::make_shared<const EnumCodec<E>>(
        FieldLayout(std::string(EnumDescriptor<E>::qualifiedName),
                    {EnumDescriptor<E>::names.begin(), EnumDescriptor<E>::names.end()}));
    return instance;
}

}  // namespace com::kurno::sync::util
