/*
 * Entry bodies bound at compile time to a fixed value through a pointer template parameter, read
 * again on each call; the EntityTypeName getter also requires its receiver to be that class.
 */
#pragma once

#include <optional>
#include <string>

#include "sync/capi/frame/entry_frame.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/settings/setting_key.h"

namespace com::kurno::sync::capi {

// Members of the data package whose bodies live in the table's entries.

ObjectRef entityTypeNameInstance();

template <const std::string* Name>
std::string entityTypeName(const ObjectRef& self) {
    // This call only checks the receiver's class; the name it returns comes from the template
    // argument alone.
    as<data::EntityTypeName>(self);
    return *Name;
}

template <const char* const* Text>
std::string fixedText() {
    return *Text;
}

template <const std::string* Text>
std::string fixedString() {
    return *Text;
}

template <const int32_t* Number>
int32_t fixedNumber() {
    return *Number;
}

std::string settingKeyName(const ObjectRef& self);

}  // namespace com::kurno::sync::capi
