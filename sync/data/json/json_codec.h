#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sync/data/json/json_writer.h"
#include "sync/data/json/value_codec.h"
#include "sync/data/model/enum.h"
#include "sync/data/model/object.h"

namespace com::kurno::sync::util {

// The JSON shape of a record or enumeration: its JSON name and its element names in order.
class FieldLayout final : public Object {
public:
    FieldLayout(std::string serialName, std::vector<std::string_view> elementNames)
        : serialName_(std::move(serialName)), elementNames_(elementNames.begin(), elementNames.end()) {}

    static const TypeInfo& staticType();
    const TypeInfo& type() const override { return staticType(); }
    const std::string& serialName() const { return serialName_; }
    const std::vector<std::string>& elementNames() const { return elementNames_; }

private:
    std::string serialName_;
    std::vector<std::string> elementNames_;
};

// A shared JSON reader and writer object, for callers that hold records as plain objects
// (the C interface). Typed code reads and writes through the `json` configuration instead.
class JsonCodec : public Object {
public:
    explicit JsonCodec(FieldLayout layout) : layout_(std::move(layout)) {}

    static const TypeInfo& staticType();
    const TypeInfo& type() const override { return staticType(); }
    const FieldLayout& layout() const { return layout_; }

    // Writes the object, which must be of this codec's type.
    virtual void write(JsonWriter& writer, const Object& value) const = 0;
    virtual std::shared_ptr<const Object> read(const nlohmann::json& node) const = 0;

private:
    FieldLayout layout_;
};

template <class R>
class RecordCodec final : public JsonCodec {
public:
    using JsonCodec::JsonCodec;
    void write(JsonWriter& writer, const Object& value) const override {
        static_cast<const R&>(value).writeJson(writer);
    }
    std::shared_ptr<const Object> read(const nlohmann::json& node) const override {
        return std::make_shared<const R>(R::readJson(node));
    }
};

// The shared JSON reader and writer of an enumeration, over its process-wide constant objects:
// a constant travels as its name, and reading any other text (case differs too) fails.
template <DescribedEnum E>
class EnumCodec final : public JsonCodec {
public:
    using JsonCodec::JsonCodec;
    // Writes the constant, which must be one of this enumeration's constant objects.
    void write(JsonWriter& writer, const Object& value) const override {
        writer.value(static_cast<const EnumConstant&>(value).name());
    }
    std::shared_ptr<const Object> read(const nlohmann::json& node) const override {
        return enumConstant(ValueCodec<E>::read(node, {EnumDescriptor<E>::qualifiedName, {}}));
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
