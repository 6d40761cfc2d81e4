#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sync/data/json/value_codec.h"
#include "sync/data/model/object.h"

namespace com::kurno::sync::util {

// Named here only: what writes a record, or uses its codec object, includes json_writer.h or
// json_codec.h itself, so that the many users of a record's header compile neither.
class JsonCodec;
class JsonWriter;

// Stands in for a secret in every text form (passwords, payloads): text forms can reach logs.
inline constexpr std::string_view kMaskedText = "<masked>";

struct FieldOptions {
    std::string_view jsonKey = {};  // empty: the field's name
    bool optional = false;          // may be missing on input; then it takes its default (T{})
    bool masked = false;            // the text form shows kMaskedText instead of the value
};

// One declared field of a record: its name, where it lives, and how it travels.
template <class Owner, class T>
struct Field {
    using Value = T;
    std::string_view name;
    std::string_view jsonKey;
    T Owner::*member;
    bool optional;
    bool masked;
};

template <class Owner, class T>
constexpr Field<Owner, T> field(std::string_view name, T Owner::*member, FieldOptions options = {}) {
    return {name, options.jsonKey.empty() ? name : options.jsonKey, member, options.optional, options.masked};
}

// The JSON side of a record R: its strict reader, its writer and its shared codec object.
// Declared here and defined in record_json.h, which only the JSON source file of R's folder
// includes (entity_json.cpp for the entity records), to compile them once there:
//   template struct util::RecordJson<data::entity::Bookmark>;
// so that including a record's header never brings in the JSON parser.
template <class R>
struct RecordJson {
    static R read(const nlohmann::json& node);
    static void write(JsonWriter& writer, const R& record);
    static const std::shared_ptr<const JsonCodec>& codec();
    // The codec object's own class, "<record's qualified name>.JsonCodec", for instance tests.
    static const TypeInfo& codecType();
};

// Base of every immutable record. A record declares, once:
//   static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.entity.Bookmark";
//   static constexpr auto fields() { return std::tuple{field("uuid", &Bookmark::uuid_), ...}; }
// and a public constructor taking every field in declared order. Equality, hash, text form,
// JSON reading and writing, positional components and the shared codec object all derive
// from that one declaration, so a field cannot be added in one place and forgotten in another.
// The JSON source file of the record's folder compiles its JSON side (see RecordJson above).
// Base is the record's superclass for instance tests (Object, or a sealed base such as SyncAction).
template <class Derived, class Base = Object>
class Record : public Base {
public:
    static const TypeInfo& staticType() {
        static const TypeInfo type{std::string(Derived::kQualifiedName), supertypeInfos<Base>()};
        return type;
    }
    const TypeInfo& type() const override { return staticType(); }

    bool equals(const Object& other) const override {
        return &other.type() == &staticType() && sameFields(static_cast<const Derived&>(other));
    }
    friend bool operator==(const Derived& left, const Derived& right) { return left.sameFields(right); }
    // The text form, so that test failures and diagnostics show records readably.
    friend std::ostream& operator<<(std::ostream& out, const Derived& record) {
        return out << record.toString();
    }

    int32_t hashCode() const override {
        int32_t hash = 0;
        bool first = true;
        forEachField([&](const auto& field) {
            using Codec = ValueCodec<typename std::decay_t<decltype(field)>::Value>;
            const int32_t fieldHash = Codec::hash(self().*(field.member));
            hash = first ? fieldHash : combineHash(hash, fieldHash);
            first = false;
        });
        return hash;
    }

    // "SimpleName(field=value, field=value)".
    std::string toString() const override {
        std::string out = staticType().simpleName();
        out += "(";
        appendFieldTexts(out, ", ");
        out += ")";
        return out;
    }

    void writeJson(JsonWriter& writer) const { RecordJson<Derived>::write(writer, self()); }

    // Strict: keys in any order, undeclared keys skipped, required keys present.
    static Derived readJson(const nlohmann::json& node) { return RecordJson<Derived>::read(node); }

    // Positional accessor: the I-th declared field.
    template <size_t I>
    const auto& component() const {
        return self().*(std::get<I>(Derived::fields()).member);
    }

    // A copy with the I-th declared field replaced, every other field kept.
    template <size_t I, class V>
    Derived with(V&& value) const {
        auto values = fieldValues();
        std::get<I>(values) = std::forward<V>(value);
        return std::make_from_tuple<Derived>(std::move(values));
    }

    // The all-fields copy: a new record built from the arguments alone (the receiver's own
    // values are not read), as hosts copy records through the C interface.
    template <class... Args>
    Derived copy(Args&&... args) const {
        return Derived(std::forward<Args>(args)...);
    }

    static std::vector<std::string_view> fieldNames() { return namesOf(false); }
    static std::vector<std::string_view> jsonKeys() { return namesOf(true); }
    // Per field in declared order: may its key be missing from the input?
    static std::vector<bool> optionalKeys() {
        std::vector<bool> optional;
        forEachFieldStatic([&](const auto& field) { optional.push_back(field.optional); });
        return optional;
    }

    // The shared JSON reader and writer of this record, built once.
    static const std::shared_ptr<const JsonCodec>& codec() { return RecordJson<Derived>::codec(); }

protected:
    // For records with a text form of their own.
    void appendFieldTexts(std::string& out, std::string_view separator) const {
        bool first = true;
        forEachField([&](const auto& field) {
            using Codec = ValueCodec<typename std::decay_t<decltype(field)>::Value>;
            if (!first) out += separator;
            first = false;
            out += field.name;
            out += "=";
            if (field.masked) {
                out += kMaskedText;
            } else {
                Codec::text(out, self().*(field.member));
            }
        });
    }

private:
    template <class Tuple>
    struct ValuesOf;
    template <class... F>
    struct ValuesOf<std::tuple<F...>> {
        using type = std::tuple<typename F::Value...>;
    };

    const Derived& self() const { return static_cast<const Derived&>(*this); }

    auto fieldValues() const {
        return std::apply(
            [&](const auto&... each) {
                return typename ValuesOf<decltype(Derived::fields())>::type{self().*(each.member)...};
            },
            Derived::fields());
    }

    template <class Visit>
    static void forEachFieldStatic(Visit&& visit) {
        std::apply([&](const auto&... each) { (visit(each), ...); }, Derived::fields());
    }
    template <class Visit>
    void forEachField(Visit&& visit) const {
        forEachFieldStatic(std::forward<Visit>(visit));
    }

    bool sameFields(const Derived& other) const {
        bool same = true;
        forEachField(
            [&](const auto& field) { same = same && self().*(field.member) == other.*(field.member); });
        return same;
    }

    static std::vector<std::string_view> namesOf(bool json) {
        std::vector<std::string_view> names;
        forEachFieldStatic([&](const auto& field) { names.push_back(json ? field.jsonKey : field.name); });
        return names;
    }
};

}  // namespace com::kurno::sync::util
