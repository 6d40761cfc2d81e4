#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "sync/data/json/json_read_exception.h"
#include "sync/data/json/json_writer.h"
#include "sync/data/model/enum.h"
#include "sync/data/model/hash.h"

namespace com::kurno::sync::util {

// How one kind of field value hashes, shows in a text form, and is written and read as JSON.
// Records declare their fields once and derive everything from these codecs.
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
    static void write(JsonWriter& writer, const std::string& value) { writer.value(value); }
    static std::string read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) context.unexpectedNull();
        if (!node.is_string()) context.wrongType();
        return node.get_ref<const std::string&>();
    }
};

template <>
struct ValueCodec<bool> {
    static int32_t hash(bool value) { return hashOf(value); }
    static void text(std::string& out, bool value) { out += value ? "true" : "false"; }
    static void write(JsonWriter& writer, bool value) { writer.value(value); }
    static bool read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) context.unexpectedNull();
        if (!node.is_boolean()) context.wrongType();
        return node.get<bool>();
    }
};

// Integers: a fraction, an exponent form or a value outside the type's range fails.
template <class Int>
requires(std::is_same_v<Int, int32_t> || std::is_same_v<Int, int64_t>) struct ValueCodec<Int> {
    static int32_t hash(Int value) { return hashOf(value); }
    static void text(std::string& out, Int value) { out += std::to_string(value); }
    static void write(JsonWriter& writer, Int value) { writer.value(value); }
    static Int read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) context.unexpectedNull();
        if (node.is_number_unsigned()) {
            const auto value = node.get<uint64_t>();
            if (value > static_cast<uint64_t>(std::numeric_limits<Int>::max())) context.outOfRange();
            return static_cast<Int>(value);
        }
        if (node.is_number_integer()) {
            const auto value = node.get<int64_t>();
            if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
                context.outOfRange();
            }
            return static_cast<Int>(value);
        }
        if (node.is_number_float()) context.outOfRange();
        context.wrongType();
    }
};

// Enumerations travel as the constant's name; the match is case-sensitive.
template <DescribedEnum E>
struct ValueCodec<E> {
    static int32_t hash(E value) { return enumHash(value); }
    static void text(std::string& out, E value) { out += enumName(value); }
    static void write(JsonWriter& writer, E value) { writer.value(enumName(value)); }
    static E read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) context.unexpectedNull();
        if (!node.is_string()) context.wrongType();
        const auto value = enumFromName<E>(node.get_ref<const std::string&>());
        if (!value) context.unknownConstant();
        return *value;
    }
};

// An absent value hashes to 0, shows as "null" and travels as JSON null.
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
    static void write(JsonWriter& writer, const std::optional<T>& value) {
        if (value) {
            ValueCodec<T>::write(writer, *value);
        } else {
            writer.null();
        }
    }
    static std::optional<T> read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) return std::nullopt;
        return ValueCodec<T>::read(node, context);
    }
};

// Lists: the standard list hash, "[a, b]" as text, a JSON array.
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
    static void write(JsonWriter& writer, const std::vector<T>& values) {
        writer.beginArray();
        for (const auto& each : values) {
            ValueCodec<T>::write(writer, each);
        }
        writer.endArray();
    }
    static std::vector<T> read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) context.unexpectedNull();
        if (!node.is_array()) context.wrongType();
        std::vector<T> values;
        values.reserve(node.size());
        for (const auto& each : node) {
            values.push_back(ValueCodec<T>::read(each, context));
        }
        return values;
    }
};

template <RecordValue R>
struct ValueCodec<R> {
    static int32_t hash(const R& value) { return value.hashCode(); }
    static void text(std::string& out, const R& value) { out += value.toString(); }
    static void write(JsonWriter& writer, const R& value) { value.writeJson(writer); }
    static R read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) context.unexpectedNull();
        return R::readJson(node);
    }
};

}  // namespace com::kurno::sync::util
