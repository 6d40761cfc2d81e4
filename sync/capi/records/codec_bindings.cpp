/*
 * Bridges the table's JSON codec entries to the engine's util::JsonCodec. For each record class,
 * fieldCodecTable builds once a vector with one codec per field; each is a FieldCodec that unboxes
 * a table object into the field's C++ value for ValueWriter and boxes ValueReader's result back.
 * CodecOf<T> hands the decoder's node or the encoder's writer to the class codec, while
 * SettingType travels as a position. The template bodies live here, so the listed classes are
 * instantiated explicitly at the end.
 */
#include "sync/capi/records/codec_bindings.h"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "sync/capi/frame/box_object.h"
#include "sync/capi/frame/list_object.h"
#include "sync/capi/frame/text_object.h"
#include "sync/capi/records/json_coders.h"
#include "sync/capi/records/kept_list_records.h"
#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/history.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/setting.h"
#include "sync/data/entity/tab.h"
#include "sync/data/json/enum_codec.h"
#include "sync/data/json/value_reader.h"
#include "sync/data/json/value_writer.h"
#include "sync/data/settings/news_area.h"
#include "sync/data/settings/news_category.h"
#include "sync/data/settings/news_settings.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::capi {
namespace {

// Recognise vectors and optionals so that naming, boxing and unboxing can recurse into the element
// type.
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
template <class T>
struct IsMaybe : std::false_type {};
template <class T>
struct IsMaybe<std::optional<T>> : std::true_type {};

// How a field's value is named in its codec's layout, as an object, and back.
template <class V>
std::string valueName() {
    // Names nest; e.g. std::optional<std::vector<int32_t>> becomes "List<Int>" and then
    // "List<Int>?".
    if constexpr (std::is_same_v<V, std::string>) {
        return "String";
    } else if constexpr (std::is_same_v<V, bool>) {
        return "Boolean";
    } else if constexpr (std::is_same_v<V, int32_t>) {
        return "Int";
    } else if constexpr (std::is_same_v<V, int64_t>) {
        return "Long";
    } else if constexpr (IsMaybe<V>::value) {
        return valueName<typename V::value_type>() + "?";
    } else if constexpr (IsList<V>::value) {
        return "List<" + valueName<typename V::value_type>() + ">";
    } else {
        // Any other type goes by its qualified name.
        return std::string(qualifiedNameOf<V>());
    }
}

template <class V>
ObjectRef boxed(V value) {
    // Wraps a C++ value as the table object for its kind: an empty optional becomes a null
    // reference, and list elements are boxed one by one.
    if constexpr (std::is_same_v<V, std::string>) {
        return std::make_shared<const TextObject>(std::move(value));
    } else if constexpr (std::is_same_v<V, bool>) {
        return std::make_shared<const BoxObject<BooleanBox>>(value);
    } else if constexpr (std::is_same_v<V, int32_t>) {
        return std::make_shared<const BoxObject<IntBox>>(value);
    } else if constexpr (std::is_same_v<V, int64_t>) {
        return std::make_shared<const BoxObject<LongBox>>(value);
    } else if constexpr (util::DescribedEnum<V>) {
        return util::enumConstant(value);
    } else if constexpr (IsMaybe<V>::value) {
        return value ? boxed(std::move(*value)) : nullptr;
    } else if constexpr (IsList<V>::value) {
        std::vector<ObjectRef> elements;
        for (auto& element : value)
            elements.push_back(boxed(std::move(element)));
        return std::make_shared<const ListObject>(false, std::move(elements));
    } else {
        // A record is moved into a new immutable object of its own type.
        return std::make_shared<const V>(std::move(value));
    }
}

template <class V>
V unboxed(const util::Object& object) {
    // The inverse of boxed: a dynamic_cast to a reference throws std::bad_cast when the object is
    // of another kind.
    if constexpr (std::is_same_v<V, std::string>) {
        return dynamic_cast<const TextObject&>(object).text();
    } else if constexpr (std::is_same_v<V, bool>) {
        return dynamic_cast<const BoxObject<BooleanBox>&>(object).value();
    } else if constexpr (std::is_same_v<V, int32_t>) {
        return dynamic_cast<const BoxObject<IntBox>&>(object).value();
    } else if constexpr (std::is_same_v<V, int64_t>) {
        return dynamic_cast<const BoxObject<LongBox>&>(object).value();
    } else if constexpr (util::DescribedEnum<V>) {
        // The ordinal is cast straight to the enum, so the mapping relies on the enumerators'
        // values following their order.
        return static_cast<V>(dynamic_cast<const util::EnumConstant&>(object).ordinal());
    } else if constexpr (IsMaybe<V>::value) {
        // Reached only with a present object, since a null reference has no object to pass by
        // reference.
        return unboxed<typename V::value_type>(object);
    } else if constexpr (IsList<V>::value) {
        V values;
        for (const auto& element : dynamic_cast<const ListObject&>(object).elements()) {
            // An absent list element fails the call; no default value is put in its place.
            if (!element) throw PreconditionFailure("an absent element in a list of values");
            values.push_back(unboxed<typename V::value_type>(*element));
        }
        return values;
    } else {
        return dynamic_cast<const V&>(object);
    }
}

// The codec of one field: the value's own JSON reader and writer, over boxed objects.
template <class V>
class FieldCodec final : public util::JsonCodec {
public:
    // The layout is named after the value type, e.g. "List<String>", and has no fields of its own.
    FieldCodec() : JsonCodec(util::FieldLayout(valueName<V>(), {})) {}
    void write(util::JsonWriter& writer, const util::Object& value) const override {
        util::ValueWriter<V>::write(writer, unboxed<V>(value));
    }
    std::shared_ptr<const util::Object> read(const nlohmann::json& node) const override {
        return boxed(util::ValueReader<V>::read(node, {getLayoutName(), {}}));
    }

private:
    std::string_view getLayoutName() const { return layout().serialName(); }
};

template <class V>
ObjectRef fieldCodec() {
    // One codec per value type for the whole process, built on first call.
    static const ObjectRef codec = std::make_shared<const FieldCodec<V>>();
    return codec;
}

template <class R, size_t... I>
std::vector<ObjectRef> codecsOfFields(std::index_sequence<I...>) {
    // Expands to one field codec per entry of R::fields(), in field order; fields with the same
    // value type share one codec.
    return {fieldCodec<typename std::tuple_element_t<I, decltype(R::fields())>::Value>()...};
}

const JsonDecoder& decoderArg(const ObjectRef& decoder) {
    return *as<JsonDecoder>(decoder);
}

const JsonEncoder& encoderArg(const ObjectRef& encoder) {
    return *as<JsonEncoder>(encoder);
}

}  // namespace

template <class T>
const std::vector<ObjectRef>& fieldCodecTable() {
    // Enumerations have no fields, so their table is empty.
    if constexpr (util::DescribedEnum<T>) {
        static const std::vector<ObjectRef> none;
        return none;
    } else {
        // Built once per class on first call, and kept for the process.
        static const std::vector<ObjectRef> table =
            codecsOfFields<T>(std::make_index_sequence<std::tuple_size_v<decltype(T::fields())>>{});
        return table;
    }
}

template <class T>
ObjectRef CodecOf<T>::read(const ObjectRef& decoder) {
    // The class codec reads the decoder's current node into a new object.
    return codec()->read(decoderArg(decoder).node());
}

template <class T>
void CodecOf<T>::write(const ObjectRef& encoder, const ObjectRef& value) {
    // The class codec writes the record's current value, not the handle's object itself.
    const auto record = currentValueOf<T>(value);
    codec()->write(encoderArg(encoder).writer(), *record);
}

const std::shared_ptr<const util::JsonCodec>& CodecOf<data::entity::SettingType>::codec() {
    return util::enumCodec<data::entity::SettingType>();
}

const util::TypeInfo& CodecOf<data::entity::SettingType>::type() {
    return util::EnumCodec<data::entity::SettingType>::staticType();
}

// A constant travels by its position in the layout, through the decoder's and the encoder's
// enumeration operations.
ObjectRef CodecOf<data::entity::SettingType>::read(const ObjectRef& decoder) {
    const size_t position = decoderArg(decoder).decodeEnum(codec()->layout());
    return util::enumConstant(static_cast<data::entity::SettingType>(position));
}

void CodecOf<data::entity::SettingType>::write(const ObjectRef& encoder, const ObjectRef& value) {
    const auto constant = enumArg<data::entity::SettingType>(value);
    // The constant's underlying value becomes the position written into the layout.
    encoderArg(encoder).encodeEnum(codec()->layout(), static_cast<size_t>(constant));
}

// Builds the class-level object together with the per-field codecs, once, before the class's
// first record is made, copied, read or written.
void ClassSetUp<data::settings::NewsSettings>::run() {
    // A function-local static runs the lambda once, even under concurrent first calls; later calls
    // return at once.
    static const bool ready = [] {
        fieldCodecTable<data::settings::NewsSettings>();
        staticsObject<data::settings::NewsSettings>();
        return true;
    }();
    (void)ready;
}

ObjectRef newArray(const std::vector<ObjectRef>& elements) {
    return std::make_shared<const ArrayObject>(elements);
}

void requireArray(const ObjectRef& array) {
    // Only checks that the reference holds an ArrayObject; a wrong kind fails inside as<>.
    as<ArrayObject>(array);
}

// Explicit instantiations, because the template bodies are defined only in this file; a class used
// elsewhere but missing here fails to link.
#define KURNO_CODEC_CLASS(T)    \
    template struct CodecOf<T>; \
    template const std::vector<ObjectRef>& fieldCodecTable<T>();

// SettingType is not in this list: its CodecOf is a full specialization defined above, so only its
// field table is instantiated separately below.
KURNO_CODEC_CLASS(data::entity::AllowedHttpWebsite)
KURNO_CODEC_CLASS(data::entity::AllowedPopupWebsite)
KURNO_CODEC_CLASS(data::entity::Bookmark)
KURNO_CODEC_CLASS(data::entity::History)
KURNO_CODEC_CLASS(data::entity::Password)
KURNO_CODEC_CLASS(data::entity::Setting)
KURNO_CODEC_CLASS(data::entity::Tab)
KURNO_CODEC_CLASS(data::settings::NewsArea)
KURNO_CODEC_CLASS(data::settings::NewsCategory)
KURNO_CODEC_CLASS(data::settings::NewsSettings)
KURNO_CODEC_CLASS(data::synchronization::AllowedHttpWebsiteSyncAction)
KURNO_CODEC_CLASS(data::synchronization::AllowedPopupWebsiteSyncAction)
KURNO_CODEC_CLASS(data::synchronization::BookmarkSyncAction)
KURNO_CODEC_CLASS(data::synchronization::HistorySyncAction)
KURNO_CODEC_CLASS(data::synchronization::PasswordSyncAction)
KURNO_CODEC_CLASS(data::synchronization::SettingSyncAction)
KURNO_CODEC_CLASS(data::synchronization::TabSyncAction)
KURNO_CODEC_CLASS(data::synchronization::SyncItem)
#undef KURNO_CODEC_CLASS

template const std::vector<ObjectRef>& fieldCodecTable<data::entity::SettingType>();

}  // namespace com::kurno::sync::capi
