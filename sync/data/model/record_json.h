#pragma once

// The JSON side of records, for the source files that compile it: one source file per folder of
// records (entity_json.cpp, ...) includes this header and instantiates RecordJson once for each
// of its records, e.g.
//   template struct util::RecordJson<data::entity::Bookmark>;
// Record headers declare it only, so that they need no JSON parser. A record without such a
// line links only as long as nothing reads or writes it as JSON.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sync/data/json/json_codec.h"
#include "sync/data/json/json_read_exception.h"
#include "sync/data/json/value_reader.h"
#include "sync/data/json/value_writer.h"
#include "sync/data/model/record.h"

namespace com::kurno::sync::util {

// The codec object of a record, over its typed reader and writer.
template <class R>
class RecordCodec final : public JsonCodec {
public:
    using JsonCodec::JsonCodec;
    const TypeInfo& type() const override { return RecordJson<R>::codecType(); }
    void write(JsonWriter& writer, const Object& value) const override {
        static_cast<const R&>(value).writeJson(writer);
    }
    std::shared_ptr<const Object> read(const nlohmann::json& node) const override {
        return std::make_shared<const R>(R::readJson(node));
    }
};

namespace record_json {

template <class R>
using Fields = decltype(R::fields());

template <class R, size_t I>
using FieldValue = typename std::tuple_element_t<I, Fields<R>>::Value;

// What reading has found so far: one slot per declared field, empty until its key is read.
// Slots, not the values themselves, so that a field whose type has no default (a nested
// record) can be read too.
template <class R, class Indices = std::make_index_sequence<std::tuple_size_v<Fields<R>>>>
struct Slots;
template <class R, size_t... I>
struct Slots<R, std::index_sequence<I...>> {
    using type = std::tuple<std::optional<FieldValue<R, I>>...>;
};

// An optional field left out takes its type's default, so that type must have one.
template <class R, size_t I>
constexpr bool canTakeDefault() {
    return !std::get<I>(R::fields()).optional || std::is_default_constructible_v<FieldValue<R, I>>;
}

template <class R, size_t I, class SlotTuple>
void readIfKey(const std::string& key, const nlohmann::json& child, SlotTuple& slots, bool& matched) {
    constexpr auto declared = std::get<I>(R::fields());
    if (matched || declared.jsonKey != key) {
        return;
    }
    matched = true;
    std::get<I>(slots) = ValueReader<FieldValue<R, I>>::read(child, {R::kQualifiedName, declared.jsonKey});
}

template <class R, class SlotTuple, size_t... I>
void readMember(const std::string& key, const nlohmann::json& child, SlotTuple& slots,
                std::index_sequence<I...>) {
    bool matched = false;  // an undeclared key matches no field and is skipped
    (readIfKey<R, I>(key, child, slots, matched), ...);
}

template <class R, class SlotTuple, size_t... I>
void requireRequired(const SlotTuple& slots, std::index_sequence<I...>) {
    std::vector<std::string_view> missing;
    const auto fields = R::fields();
    ((!std::get<I>(fields).optional && !std::get<I>(slots) ? missing.push_back(std::get<I>(fields).jsonKey)
                                                           : void()),
     ...);
    if (!missing.empty()) {
        throw JsonReadException::missingFields(R::kQualifiedName, missing);
    }
}

// Every required slot is filled here (requireRequired ran first).
template <class R, size_t I, class SlotTuple>
FieldValue<R, I> take(SlotTuple& slots) {
    static_assert(canTakeDefault<R, I>(), "an optional field's type needs a default value");
    auto& slot = std::get<I>(slots);
    if constexpr (std::is_default_constructible_v<FieldValue<R, I>>) {
        if (!slot) {
            return FieldValue<R, I>{};
        }
    }
    return std::move(*slot);
}

template <class R, class SlotTuple, size_t... I>
R build(SlotTuple& slots, std::index_sequence<I...>) {
    return R(take<R, I>(slots)...);
}

template <class R, class F>
void writeField(JsonWriter& writer, const R& record, const F& field) {
    writer.key(field.jsonKey);
    ValueWriter<typename F::Value>::write(writer, record.*(field.member));
}

}  // namespace record_json

// Strict: keys in any order, undeclared keys skipped, every required key present.
template <class R>
R RecordJson<R>::read(const nlohmann::json& node) {
    const ReadContext recordContext{R::kQualifiedName, {}};
    if (!node.is_object()) {
        recordContext.wrongType();
    }
    constexpr auto indices = std::make_index_sequence<std::tuple_size_v<record_json::Fields<R>>>{};
    typename record_json::Slots<R>::type slots;
    for (const auto& [key, child] : node.items()) {
        record_json::readMember<R>(key, child, slots, indices);
    }
    record_json::requireRequired<R>(slots, indices);
    return record_json::build<R>(slots, indices);
}

// Every field, in declared order, under its JSON key.
template <class R>
void RecordJson<R>::write(JsonWriter& writer, const R& record) {
    writer.beginObject();
    std::apply([&](const auto&... field) { (record_json::writeField(writer, record, field), ...); },
               R::fields());
    writer.endObject();
}

template <class R>
const std::shared_ptr<const JsonCodec>& RecordJson<R>::codec() {
    static const std::shared_ptr<const JsonCodec> instance = std::make_shared<const RecordCodec<R>>(
        FieldLayout(std::string(R::kQualifiedName), R::jsonKeys(), R::optionalKeys()));
    return instance;
}

template <class R>
const TypeInfo& RecordJson<R>::codecType() {
    static const TypeInfo type{std::string(R::kQualifiedName) + ".JsonCodec", {&JsonCodec::staticType()}};
    return type;
}

}  // namespace com::kurno::sync::util
