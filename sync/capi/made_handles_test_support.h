#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sync/capi/frame/function_objects.h"
#include "sync/capi/frame/handle.h"
#include "sync/capi/records/json_coders.h"

// Handles that no member of the table makes (decoders, encoders, arrays, function objects), made
// the way a host that builds the engine in C++ would make them. Each is released like any
// handle, with DisposeStablePointer.
namespace com::kurno::sync::capi::test_support {

// A decoder over one JSON value, read strictly.
inline void* decoderOf(std::string_view json) {
    return newHandle(JsonDecoder::ofText(json));
}

inline void* newEncoder() {
    return newHandle(std::make_shared<const JsonEncoder>());
}

// What the codecs wrote to the encoder so far.
inline std::string encodedText(void* encoder) {
    return std::dynamic_pointer_cast<const JsonEncoder>(objectOf(encoder))->text();
}

// An array of the objects behind the handles (NULL for an absent element); the handles stay the
// caller's.
inline void* arrayOf(const std::vector<void*>& elements) {
    std::vector<ObjectRef> objects;
    for (void* element : elements)
        objects.push_back(element ? objectOf(element) : nullptr);
    return newHandle(std::make_shared<const ArrayObject>(std::move(objects)));
}

inline void* function0(std::function<ObjectRef()> body) {
    return newHandle(std::make_shared<const Function0Object>(std::move(body)));
}

inline void* function1(std::function<ObjectRef(const ObjectRef&)> body) {
    return newHandle(std::make_shared<const Function1Object>(std::move(body)));
}

}  // namespace com::kurno::sync::capi::test_support
