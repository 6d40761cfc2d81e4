#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "sync/data/json/json_writer.h"
#include "sync/data/json/value_codec.h"
#include "sync/data/model/enum.h"

namespace com::kurno::sync::util {

// How one kind of field value is written as JSON. Only the sources that write include this
// header, and with it the writer.
template <class T>
struct ValueWriter;

template <>
struct ValueWriter<std::string> {
    static void write(JsonWriter& writer, const std::string& value) { writer.value(value); }
};

template <>
struct ValueWriter<bool> {
    static void write(JsonWriter& writer, bool value) { writer.value(value); }
};

template <class Int>
requires(std::is_same_v<Int, int32_t> || std::is_same_v<Int, int64_t>) struct ValueWriter<Int> {
    static void write(JsonWriter& writer, Int value) { writer.value(value); }
};

// Enumerations travel as the constant's name.
template <DescribedEnum E>
struct ValueWriter<E> {
    static void write(JsonWriter& writer, E value) { writer.value(enumName(value)); }
};

// An absent value travels as JSON null.
template <class T>
struct ValueWriter<std::optional<T>> {
    static void write(JsonWriter& writer, const std::optional<T>& value) {
        if (value) {
            ValueWriter<T>::write(writer, *value);
        } else {
            writer.null();
        }
    }
};

// Lists travel as a JSON array.
template <class T>
struct ValueWriter<std::vector<T>> {
    static void write(JsonWriter& writer, const std::vector<T>& values) {
        writer.beginArray();
        for (const auto& each : values) {
            ValueWriter<T>::write(writer, each);
        }
        writer.endArray();
    }
};

template <RecordValue R>
struct ValueWriter<R> {
    static void write(JsonWriter& writer, const R& value) { value.writeJson(writer); }
};

}  // namespace com::kurno::sync::util
