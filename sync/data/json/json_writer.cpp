/*
 * Writes compact JSON straight into a caller's string. Each begin, key and value call first runs
 * separate, which puts a comma before every item but the first of the innermost open container and
 * none between a key and its value, using a stack of first-item flags. Texts go through
 * appendJsonString, and tree walks a whole JsonTree with its own stack of open containers through
 * the same calls.
 */
#include "sync/data/json/json_writer.h"

#include <charconv>
#include <vector>

#include <nlohmann/json.hpp>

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
    // Leading printable ASCII is copied in one append; from the first byte that needs an escape or
    // is non-ASCII, the rest, plain bytes included, goes through the UTF-8 decoder one code point
    // at a time.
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
    // The value right after a key takes no comma; the key already took it.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // At top level the stack is empty and nothing is written; inside a container the flag turns
    // false after the first item, e.g. [1,2] gets its comma only before 2.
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
    // Closing skips separate and pops the container's flag, so each end call must match an earlier
    // begin.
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
    // 24 bytes hold the longest int64, -9223372036854775808, which is 20 characters.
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

void JsonWriter::scalar(const JsonTree& node) {
    switch (node.type()) {
        case JsonTree::value_t::string:
            value(node.get_ref<const std::string&>());
            return;
        case JsonTree::value_t::boolean:
            value(node.get<bool>());
            return;
        case JsonTree::value_t::number_integer:
            value(node.get<int64_t>());
            return;
        case JsonTree::value_t::number_unsigned:
            // Values above the int64 maximum are stored unsigned and would not fit value(int64_t),
            // so they are printed directly, e.g. 18446744073709551615.
            separate();
            out_ += std::to_string(node.get<uint64_t>());
            return;
        case JsonTree::value_t::number_float:
            separate();
            out_ += node.dump();
            return;
        default:
            null();
            return;
    }
}

// Depth-first with an explicit stack of open containers instead of recursion: a tree that
// came from outside may be nested as deeply as memory allows, far deeper than the call stack.
JsonWriter& JsonWriter::tree(const JsonTree& root) {
    struct OpenContainer {
        const JsonTree* container;
        JsonTree::const_iterator next;
    };
    std::vector<OpenContainer> open;
    // pending is the next node to open or write; each pass emits it, then closes the innermost
    // container if exhausted or takes its next child, writing the key first for objects, e.g.
    // {"a":[1]} emits {, "a":, [, 1, ], }. Depth costs one heap entry per open level, not call
    // stack.
    const JsonTree* pending = &root;
    while (true) {
        if (pending != nullptr) {
            if (pending->is_object()) {
                beginObject();
                open.push_back({pending, pending->cbegin()});
            } else if (pending->is_array()) {
                beginArray();
                open.push_back({pending, pending->cbegin()});
            } else {
                scalar(*pending);
            }
            pending = nullptr;
        }
        if (open.empty()) {
            return *this;
        }
        OpenContainer& innermost = open.back();
        if (innermost.next == innermost.container->cend()) {
            if (innermost.container->is_object()) {
                endObject();
            } else {
                endArray();
            }
            open.pop_back();
            continue;
        }
        if (innermost.container->is_object()) {
            key(innermost.next.key());
        }
        pending = &innermost.next.value();
        ++innermost.next;
    }
}

std::string writeTree(const JsonTree& node) {
    std::string out;
    JsonWriter(out).tree(node);
    return out;
}

}  // namespace com::kurno::sync::util
