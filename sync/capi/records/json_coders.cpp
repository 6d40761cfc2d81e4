/*
 * Bodies of the decoder's text parsing and enumeration reading, the encoder's enumeration writing,
 * and the array's text form.
 */
#include "sync/capi/records/json_coders.h"

#include <algorithm>

#include "sync/capi/frame/entry_frame.h"
#include "sync/data/json/json.h"

namespace com::kurno::sync::capi {

std::shared_ptr<const JsonDecoder> JsonDecoder::ofText(std::string_view text) {
    return std::make_shared<const JsonDecoder>(util::json().parse(text, "input"));
}

// Null and non-string values fail through the read context before any lookup; the match is exact
// and case-sensitive, so "stringtype" does not match StringType, and the unknown-constant failure
// carries the layout's name, never the value.
size_t JsonDecoder::decodeEnum(const util::FieldLayout& layout) const {
    const util::ReadContext context{layout.serialName(), {}};
    if (node_.is_null()) context.unexpectedNull();
    if (!node_.is_string()) context.wrongType();
    const auto& names = layout.elementNames();
    const auto found = std::find(names.begin(), names.end(), node_.get_ref<const std::string&>());
    if (found == names.end()) {
        throw util::JsonReadException::unknownConstant(layout.serialName(), {});
    }
    // The index of the matched name is the constant's position, so "BoolType" among {"StringType",
    // "BoolType"} gives 1.
    return static_cast<size_t>(found - names.begin());
}

void JsonEncoder::encodeEnum(const util::FieldLayout& layout, size_t position) const {
    // at() throws for a position past the last constant rather than writing something unrelated.
    writer_.value(layout.elementNames().at(position));
}

std::string ArrayObject::toString() const {
    std::string out = "[";
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (i > 0) out += ", ";
        out += elements_[i] ? elements_[i]->toString() : "null";
    }
    return out + "]";
}

}  // namespace com::kurno::sync::capi
