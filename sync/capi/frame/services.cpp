/*
 * Implements the table's services on handles and objects. Any list argument is checked with `as`,
 * so a handle of another class raises PreconditionFailure instead of a bad cast. Only lists made
 * mutable accept additions.
 */
#include "sync/capi/frame/services.h"

#include <limits>

namespace com::kurno::sync::capi {

void disposeStablePointer(void* ref) {
    releaseHandle(ref);
}

void disposeString(const char* text) noexcept {
    freeHostText(text);
}

bool isInstance(void* ref, const util::TypeInfo* type) {
    // A NULL handle or a NULL type record answers false instead of raising a failure.
    if (ref == nullptr || type == nullptr) {
        return false;
    }
    return objectOf(ref)->isInstanceOf(*type);
}

ObjectRef createNullableUnit() {
    // Built once; every call returns this same unit object.
    static const ObjectRef unit = std::make_shared<const UnitObject>();
    return unit;
}

void addToList(const ObjectRef& list, ObjectRef item) {
    const auto typed = as<ListObject>(list);
    // Lists the library hands out are read-only, so adding to them is a precondition failure.
    if (!typed->isMutable()) {
        throw PreconditionFailure("the list is read-only");
    }
    // Mutable lists are made non-const (newList, the lists passed into host callbacks); the
    // const view is only how handles hold every object.
    std::const_pointer_cast<ListObject>(typed)->add(std::move(item));
}

ObjectRef newList() {
    return std::make_shared<ListObject>(true);
}

ObjectRef listItemAt(const ObjectRef& list, int32_t index) {
    const auto& elements = as<ListObject>(list)->elements();
    // Both negative indices and indices at or past the size are rejected; for a list of 3, index 3
    // fails.
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) {
        throw PreconditionFailure("index " + std::to_string(index) + " outside a list of " +
                                  std::to_string(elements.size()));
    }
    return elements[static_cast<size_t>(index)];
}

int32_t listSize(const ObjectRef& list) {
    const size_t size = as<ListObject>(list)->elements().size();
    // Sizes above the int32_t range are reported as its maximum.
    return static_cast<int32_t>(std::min<size_t>(size, std::numeric_limits<int32_t>::max()));
}

std::string objectToString(const ObjectRef& object) {
    return object->toString();
}

ObjectRef stringToObject(std::optional<std::string> text) {
    if (!text) {
        return nullptr;
    }
    // Absent text gives the absent object, which newHandle turns into a NULL `ref`.
    return std::make_shared<const TextObject>(std::move(*text));
}

}  // namespace com::kurno::sync::capi
