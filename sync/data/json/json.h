#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sync/data/json/json_read_exception.h"
#include "sync/data/json/json_writer.h"
#include "sync/data/json/value_reader.h"
#include "sync/data/json/value_writer.h"

namespace com::kurno::sync::util {

// The library's one JSON configuration: compact output, every field written (defaults and
// nulls included), undeclared keys skipped at any depth, strict input (one value, nothing after
// it, no comments, no lenient literals), no coercion of bad values to defaults.
class Json {
public:
    // The deepest nesting of arrays and objects a text may have. No reply of the sync server and
    // no record nests deeper than about five levels; anything far deeper is hostile or broken.
    static constexpr size_t kMaxNesting = 64;

    template <class T>
    std::string encodeToString(const T& value) const {
        std::string out;
        JsonWriter writer(out);
        ValueWriter<T>::write(writer, value);
        return out;
    }

    // typeName names what is read in a failure (the record's JSON name by default).
    template <class T>
    T decodeFromString(std::string_view text, std::string_view typeName = defaultTypeName<T>()) const {
        return ValueReader<T>::read(parse(text, typeName), {typeName, {}});
    }

    // Strict parse into a tree; a failure names typeName and the byte offset, never the input.
    // A text nested deeper than kMaxNesting fails before any tree is built.
    nlohmann::json parse(std::string_view text, std::string_view typeName) const;
    JsonTree parseTree(std::string_view text, std::string_view typeName) const;

private:
    template <class T>
    static constexpr std::string_view defaultTypeName() {
        if constexpr (requires { T::kQualifiedName; }) {
            return T::kQualifiedName;
        } else {
            return "value";
        }
    }
};

// The calling thread's instance, built on first use.
const Json& json();

}  // namespace com::kurno::sync::util
