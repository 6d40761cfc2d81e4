#include "sync/data/json/json_writer.h"

#include <charconv>

#include "sync/data/model/text.h"

namespace com::kurno::sync::util {

namespace {

void appendEscaped(std::string& out, char32_t cp) {
    switch (cp) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (cp < 0x20) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out.push_back(kHex[cp >> 4]);
        out.push_back(kHex[cp & 0xF]);
        return;
    }
    appendUtf8(out, cp);
}

bool needsNoEscape(unsigned char byte) {
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    size_t plain = 0;
    while (plain < text.size() && needsNoEscape(static_cast<unsigned char>(text[plain]))) {
        ++plain;
    }
    out.append(text.substr(0, plain));
    for (Utf8Decoder decoder{text, plain}; !decoder.done();) {
        appendEscaped(out, decoder.next());
    }
    out.push_back('"');
}

void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!firstInContainer_.empty()) {
        if (!firstInContainer_.back()) {
            out_.push_back(',');
        }
        firstInContainer_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_.push_back('{');
    firstInContainer_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_.push_back('}');
    firstInContainer_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_.push_back('[');
    firstInContainer_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_.push_back(']');
    firstInContainer_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    appendJsonString(out_, name);
    out_.push_back(':');
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    appendJsonString(out_, text);
    return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
    separate();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out_.append(digits, end);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::tree(const JsonTree& node) {
    switch (node.type()) {
        case JsonTree::value_t::object:
            beginObject();
            for (const auto& [name, child] : node.items()) {
                key(name).tree(child);
            }
            return endObject();
        case JsonTree::value_t::array:
            beginArray();
            for (const auto& child : node) {
                tree(child);
            }
            return endArray();
        case JsonTree::value_t::string:
            return value(node.get_ref<const std::string&>());
        case JsonTree::value_t::boolean:
            return value(node.get<bool>());
        case JsonTree::value_t::number_integer:
            return value(node.get<int64_t>());
        case JsonTree::value_t::number_unsigned: {
            separate();
            out_ += std::to_string(node.get<uint64_t>());
            return *this;
        }
        case JsonTree::value_t::number_float: {
            separate();
            out_ += node.dump();
            return *this;
        }
        default:
            return null();
    }
}

std::string writeTree(const JsonTree& node) {
    std::string out;
    JsonWriter(out).tree(node);
    return out;
}

}  // namespace com::kurno::sync::util
