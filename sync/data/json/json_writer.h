#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace com::kurno::sync::util {

// JSON trees (request bodies, a sync item as a tree) keep their keys in insertion order.
using JsonTree = nlohmann::ordered_json;

// Compact JSON writer straight into a string: no blank between tokens, keys in the order they
// are written. Writing never fails: malformed UTF-8 in a text is replaced by U+FFFD.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(int64_t number);
    JsonWriter& value(int32_t number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(bool flag);
    JsonWriter& null();
    // Writes a whole tree; trees of any depth, without recursion.
    JsonWriter& tree(const JsonTree& node);

private:
    void separate();
    void scalar(const JsonTree& node);

    std::string& out_;
    std::vector<bool> firstInContainer_;
    bool afterKey_ = false;
};

void appendJsonString(std::string& out, std::string_view text);

// The tree in the library's compact form.
std::string writeTree(const JsonTree& node);

}  // namespace com::kurno::sync::util
