/*
 * Defines the runtime type descriptors of FieldLayout and JsonCodec.
 */
#include "sync/data/json/json_codec.h"

namespace com::kurno::sync::util {

// Each descriptor is a function-local static, built on the first call and then shared.
const TypeInfo& FieldLayout::staticType() {
    static const TypeInfo type{"com.kurno.sync.util.FieldLayout", {&Object::staticType()}};
    return type;
}

const TypeInfo& JsonCodec::staticType() {
    static const TypeInfo type{"com.kurno.sync.util.JsonCodec", {&Object::staticType()}};
    return type;
}

}  // namespace com::kurno::sync::util
