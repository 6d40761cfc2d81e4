#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sync/capi/frame/handle.h"
#include "sync/data/json/json_codec.h"
#include "sync/data/json/json_writer.h"

namespace com::kurno::sync::capi {

// The objects behind the decoder, encoder, array and JSON-tree handles of the table. No entry
// makes a decoder or an encoder; a host that builds the engine itself, and the tests, make them
// in C++ and hand them to the codecs' read and write members.

// One JSON value read by the library's strict reader, to be decoded by a record's codec.
class JsonDecoder final : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.util.Decoder", util::Object)

    explicit JsonDecoder(nlohmann::json node) : node_(std::move(node)) {}
    // Strict: one value and nothing after it; a failure never quotes the text.
    static std::shared_ptr<const JsonDecoder> ofText(std::string_view text);

    const nlohmann::json& node() const { return node_; }
    // The enumeration operation: the position, in the layout, of the constant named by the value.
    size_t decodeEnum(const util::FieldLayout& layout) const;

private:
    nlohmann::json node_;
};

// Collects what codecs write, as compact JSON text. Not guarded: one writer at a time.
class JsonEncoder final : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.util.Encoder", util::Object)

    JsonEncoder() : writer_(text_) {}
    JsonEncoder(const JsonEncoder&) = delete;
    JsonEncoder& operator=(const JsonEncoder&) = delete;

    util::JsonWriter& writer() const { return writer_; }
    // The enumeration operation: writes the constant at that position of the layout.
    void encodeEnum(const util::FieldLayout& layout, size_t position) const;
    const std::string& text() const { return text_; }

private:
    mutable std::string text_;
    mutable util::JsonWriter writer_;
};

// A fixed-size array of objects, such as a codec's per-field codecs.
class ArrayObject final : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.util.Array", util::Object)

    explicit ArrayObject(std::vector<ObjectRef> elements) : elements_(std::move(elements)) {}
    const std::vector<ObjectRef>& elements() const { return elements_; }
    // "[a, b]": the elements' text forms.
    std::string toString() const override;

private:
    std::vector<ObjectRef> elements_;
};

// A JSON tree, keys in insertion order; its text form is its compact JSON.
class JsonTreeObject final : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.util.JsonTree", util::Object)

    explicit JsonTreeObject(util::JsonTree tree) : tree_(std::move(tree)) {}
    const util::JsonTree& tree() const { return tree_; }
    std::string toString() const override { return util::writeTree(tree_); }

private:
    util::JsonTree tree_;
};

}  // namespace com::kurno::sync::capi
