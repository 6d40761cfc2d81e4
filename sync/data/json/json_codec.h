#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sync/data/json/json_writer.h"
#include "sync/data/model/object.h"

namespace com::kurno::sync::util {

// The JSON shape of a record or enumeration: its JSON name, its element names in order, and
// which elements may be missing from the input.
class FieldLayout final : public Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.util.FieldLayout", Object)

    FieldLayout(std::string serialName, std::vector<std::string_view> elementNames,
                std::vector<bool> optionalElements = {})
        : serialName_(std::move(serialName)),
          elementNames_(elementNames.begin(), elementNames.end()),
          optionalElements_(std::move(optionalElements)) {
        optionalElements_.resize(elementNames_.size(), false);
    }

    const std::string& serialName() const { return serialName_; }
    const std::vector<std::string>& elementNames() const { return elementNames_; }
    bool isElementOptional(size_t index) const { return optionalElements_.at(index); }

private:
    std::string serialName_;
    std::vector<std::string> elementNames_;
    std::vector<bool> optionalElements_;
};

// A shared JSON reader and writer object, for callers that hold records as plain objects
// (the C interface). Typed code reads and writes through the `json` configuration instead.
// A record's codec is its codec() (built in its folder's JSON source file), an enumeration's
// is enumCodec<E>() (enum_codec.h).
class JsonCodec : public Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.util.JsonCodec", Object)

    explicit JsonCodec(FieldLayout layout) : layout_(std::move(layout)) {}

    const FieldLayout& layout() const { return layout_; }

    // Writes the object, which must be of this codec's type.
    virtual void write(JsonWriter& writer, const Object& value) const = 0;
    virtual std::shared_ptr<const Object> read(const nlohmann::json& node) const = 0;

private:
    FieldLayout layout_;
};

}  // namespace com::kurno::sync::util
