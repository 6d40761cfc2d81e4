#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "sync/data/json/json_read_exception.h"
#include "sync/data/json/value_codec.h"
#include "sync/data/model/enum.h"

namespace com::kurno::sync::util {

// How one kind of field value is read from a parsed JSON tree, strictly: a value of the wrong
// JSON type, a null where none is allowed or a number out of range fails, naming the context.
// Only the sources that read include this header, and with it the JSON parser.
template <class T>
struct ValueReader;

template <>
struct ValueReader<std::string> {
    static std::string read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) context.unexpectedNull();
        if (!node.is_string()) context.wrongType();
        return node.get_ref<const std::string&>();
    }
};

template <>
struct ValueReader<bool> {
    static bool read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) context.unexpectedNull();
        if (!node.is_boolean()) context.wrongType();
        return node.get<bool>();
    }
};

// Integers: a fraction, an exponent form or a value outside the type's range fails.
template <class Int>
requires(std::is_same_v<Int, int32_t> || std::is_same_v<Int, int64_t>) struct ValueReader<Int> {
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

// Enumerations: the constant's name, matched case-sensitively.
template <DescribedEnum E>
struct ValueReader<E> {
    static E read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) context.unexpectedNull();
        if (!node.is_string()) context.wrongType();
        const auto value = enumFromName<E>(node.get_ref<const std::string&>());
        if (!value) context.unknownConstant();
        return *value;
    }
};

template <class T>
struct ValueReader<std::optional<T>> {
    static std::optional<T> read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) return std::nullopt;
        return ValueReader<T>::read(node, context);
    }
};

template <class T>
struct ValueReader<std::vector<T>> {
    static std::vector<T> read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) context.unexpectedNull();
        if (!node.is_array()) context.wrongType();
        std::vector<T> values;
        values.reserve(node.size());
        for (const auto& each : node) {
            values.push_back(ValueReader<T>::read(each, context));
        }
        return values;
    }
};

// A nested record reads through its own reader, which names the nested record in failures.
template <RecordValue R>
struct ValueReader<R> {
    static R read(const nlohmann::json& node, const ReadContext& context) {
        if (node.is_null()) context.unexpectedNull();
        return R::readJson(node);
    }
};

}  // namespace com::kurno::sync::util
