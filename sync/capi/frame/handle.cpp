/*
 * A handle's `ref` points to a heap cell holding one counted reference to its object; releasing
 * the handle deletes the cell, which drops that reference.
 */
#include "sync/capi/frame/handle.h"

#include <utility>

namespace com::kurno::sync::capi {

namespace {

struct HandleCell {
    ObjectRef object;
};

}  // namespace

void* newHandle(ObjectRef object) {
    if (!object) {
        return nullptr;
    }
    return new HandleCell{std::move(object)};
}

const ObjectRef& objectOf(void* ref) {
    return static_cast<HandleCell*>(ref)->object;
}

void releaseHandle(void* ref) {
    delete static_cast<HandleCell*>(ref);
}

}  // namespace com::kurno::sync::capi
