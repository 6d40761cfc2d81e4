/*
 * Declares the services an entry calls on handles: disposal, instance tests, boxes, the unit
 * object, lists and text conversion.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sync/capi/frame/box_object.h"
#include "sync/capi/frame/entry_frame.h"
#include "sync/capi/frame/list_object.h"
#include "sync/capi/frame/text_object.h"

namespace com::kurno::sync::capi {

// The services at the head of the table and the list and text helpers at its tail.

void disposeStablePointer(void* ref);
void disposeString(const char* text) noexcept;
bool isInstance(void* ref, const util::TypeInfo* type);

template <class Kind>
ObjectRef createNullable(typename Kind::Value value) {
    return std::make_shared<const BoxObject<Kind>>(value);
}

template <class Kind>
typename Kind::Value nonNullValueOf(const ObjectRef& box) {
    return as<BoxObject<Kind>>(box)->value();
}

ObjectRef createNullableUnit();

void addToList(const ObjectRef& list, ObjectRef item);
ObjectRef newList();
ObjectRef listItemAt(const ObjectRef& list, int32_t index);
int32_t listSize(const ObjectRef& list);
std::string objectToString(const ObjectRef& object);
ObjectRef stringToObject(std::optional<std::string> text);

}  // namespace com::kurno::sync::capi
