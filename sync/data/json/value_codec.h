#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sync/data/model/enum.h"
#include "sync/data/model/hash.h"

namespace com::kurno::sync::util {

class JsonWriter;

// How one kind of field value hashes and shows in a text form. Records declare their fields once
// and derive everything from these codecs; writing is ValueWriter's (value_writer.h) and reading
// ValueReader's (value_reader.h), kept apart so that record headers need neither the writer nor
// the JSON parser.
template <class T>
struct ValueCodec;

// Anything built on Record<> (see record.h).
template <class T>
concept RecordValue = requires(const T& value, JsonWriter& writer, const nlohmann::json& tree) {
    { value.hashCode() } -> std::same_as<int32_t>;
    { value.toString() } -> std::same_as<std::string>;
    value.writeJson(writer);
    { T::readJson(tree) } -> std::same_as<T>;
};

template <>
struct ValueCodec<std::string> {
    static int32_t hash(const std::string& value) { return hashOf(std::string_view(value)); }
    static void text(std::string& out, const std::string& value) { out += value; }
};

template <>
struct ValueCodec<bool> {
    static int32_t hash(bool value) { return hashOf(value); }
    static void text(std::string& out, bool value) { out += value ? "true" : "false"; }
};

template <class Int>
requires(std::is_same_v<Int, int32_t> || std::is_same_v<Int, int64_t>) struct ValueCodec<Int> {
    static int32_t hash(Int value) { return hashOf(value); }
    static void text(std::string& out, Int value) { out += std::to_string(value); }
};

// Enumerations show as the constant's name.
template <DescribedEnum E>
struct ValueCodec<E> {
    static int32_t hash(E value) { return enumHash(value); }
    static void text(std::string& out, E value) { out += enumName(value); }
};

// An absent value hashes to 0 and shows as "null".
template <class T>
struct ValueCodec<std::optional<T>> {
    static int32_t hash(const std::optional<T>& value) { return value ? ValueCodec<T>::hash(*value) : 0; }
    static void text(std::string& out, const std::optional<T>& value) {
        if (value) {
            ValueCodec<T>::text(out, *value);
        } else {
            out += "null";
        }
    }
};

// Lists: the standard list hash, "[a, b]" as text.
template <class T>
struct ValueCodec<std::vector<T>> {
    static int32_t hash(const std::vector<T>& values) {
        int32_t hash = 1;
        for (const auto& each : values) {
            hash = combineHash(hash, ValueCodec<T>::hash(each));
        }
        return hash;
    }
    static void text(std::string& out, const std::vector<T>& values) {
        out += "[";
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) out += ", ";
            ValueCodec<T>::text(out, values[i]);
        }
        out += "]";
    }
};

template <RecordValue R>
struct ValueCodec<R> {
    static int32_t hash(const R& value) { return value.hashCode(); }
    static void text(std::string& out, const R& value) { out += value.toString(); }
};

}  // namespace com::kurno::sync::util
