#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/capi/frame/entry_frame.h"
#include "sync/data/entity/setting_type.h"
#include "sync/data/json/json_codec.h"
#include "sync/data/model/record.h"
#include "sync/data/settings/news_settings.h"

namespace com::kurno::sync::capi {

// The class-level objects and JSON codec objects of the records and of SettingType, as the
// table's nested Statics and JsonCodec records expose them. Each is one object for the process,
// made on first use under the language's thread-safe initialisation of local statics.

template <class T>
constexpr std::string_view qualifiedNameOf() {
    if constexpr (util::DescribedEnum<T>) {
        return util::EnumDescriptor<T>::qualifiedName;
    } else {
        return T::kQualifiedName;
    }
}

// Work a class does once before its first use; only NewsSettings has any.
template <class T>
struct ClassSetUp {
    static void run() {}
};
template <>
struct ClassSetUp<data::settings::NewsSettings> {
    static void run();
};

// The class-level object of T: it has nothing but its codec getter.
template <class T>
class StaticsObject final : public util::Object {
public:
    static const util::TypeInfo& staticType() {
        static const util::TypeInfo type{std::string(qualifiedNameOf<T>()) + ".Statics",
                                         {&util::Object::staticType()}};
        return type;
    }
    const util::TypeInfo& type() const override { return staticType(); }
};

// T's codec object, its class, and reading and writing through a decoder and an encoder.
template <class T>
struct CodecOf {
    static const std::shared_ptr<const util::JsonCodec>& codec() { return util::RecordJson<T>::codec(); }
    static const util::TypeInfo& type() { return util::RecordJson<T>::codecType(); }
    static ObjectRef read(const ObjectRef& decoder);
    static void write(const ObjectRef& encoder, const ObjectRef& value);
};
template <>
struct CodecOf<data::entity::SettingType> {
    static const std::shared_ptr<const util::JsonCodec>& codec();
    static const util::TypeInfo& type();
    static ObjectRef read(const ObjectRef& decoder);
    static void write(const ObjectRef& encoder, const ObjectRef& value);
};

// The codec of each field of T in declared order (none for an enumeration).
template <class T>
const std::vector<ObjectRef>& fieldCodecTable();

ObjectRef newArray(const std::vector<ObjectRef>& elements);
void requireArray(const ObjectRef& array);

template <class T>
ObjectRef staticsObject() {
    static const ObjectRef instance = std::make_shared<const StaticsObject<T>>();
    return instance;
}

template <class T>
ObjectRef staticsInstance() {
    ClassSetUp<T>::run();
    return staticsObject<T>();
}

template <class T>
ObjectRef codecInstance() {
    return CodecOf<T>::codec();
}

// The codec getter of Statics, with or without the codecs of type arguments, which a class
// without type parameters ignores.
template <class T>
ObjectRef jsonCodecOf() {
    return CodecOf<T>::codec();
}
template <class T>
ObjectRef jsonCodecForArguments(const ObjectRef& typeArgumentCodecs) {
    requireArray(typeArgumentCodecs);
    return CodecOf<T>::codec();
}

// The same, for a class whose receiver must be its own class-level object.
template <class T>
ObjectRef jsonCodecOf(const ObjectRef& self) {
    as<StaticsObject<T>>(self);
    return CodecOf<T>::codec();
}
template <class T>
ObjectRef jsonCodecForArguments(const ObjectRef& self, const ObjectRef& typeArgumentCodecs) {
    as<StaticsObject<T>>(self);
    return jsonCodecForArguments<T>(typeArgumentCodecs);
}

template <class T>
const util::JsonCodec& codecArg(const ObjectRef& self) {
    if (&self->type() != &CodecOf<T>::type()) {
        throw PreconditionFailure("a handle of " + self->type().qualifiedName() + " where " +
                                  CodecOf<T>::type().qualifiedName() + " is expected");
    }
    return static_cast<const util::JsonCodec&>(*self);
}

// The layout lives in the codec; the handle keeps the codec alive.
template <class T>
ObjectRef fieldLayoutOf(const ObjectRef& self) {
    const util::JsonCodec& codec = codecArg<T>(self);
    return ObjectRef(self, &codec.layout());
}

template <class T>
ObjectRef fieldCodecsOf() {
    ClassSetUp<T>::run();
    return newArray(fieldCodecTable<T>());
}

template <class T>
ObjectRef fieldCodecsOf(const ObjectRef& self) {
    codecArg<T>(self);
    return fieldCodecsOf<T>();
}

template <class T>
ObjectRef readThroughCodec(const ObjectRef& self, const ObjectRef& decoder) {
    codecArg<T>(self);
    ClassSetUp<T>::run();
    return CodecOf<T>::read(decoder);
}

template <class T>
void writeThroughCodec(const ObjectRef& self, const ObjectRef& encoder, const ObjectRef& value) {
    codecArg<T>(self);
    ClassSetUp<T>::run();
    CodecOf<T>::write(encoder, value);
}

}  // namespace com::kurno::sync::capi
