/*
 * Implements runtime type identity and the identity defaults of Object. TypeInfo takes its simple
 * name from the qualified name and answers subtype tests by walking declared supertypes
 * depth-first. Object's default hash is derived from its address, and its default text form joins
 * the class's qualified name with that hash in hex.
 */
#include "sync/data/model/object.h"

#include <cstdio>

namespace com::kurno::sync::util {

TypeInfo::TypeInfo(std::string qualifiedName, std::vector<const TypeInfo*> supertypes)
    : qualifiedName_(std::move(qualifiedName)), supertypes_(std::move(supertypes)) {
    const auto dot = qualifiedName_.rfind('.');
    // "com.kurno.sync.test.Shape" gives "Shape"; a name without a dot is its own simple name.
    simpleName_ = dot == std::string::npos ? qualifiedName_ : qualifiedName_.substr(dot + 1);
}

bool TypeInfo::isSubtypeOf(const TypeInfo& other) const {
    if (this == &other) {
        return true;
    }
    for (const TypeInfo* super : supertypes_) {
        if (super->isSubtypeOf(other)) {
            return true;
        }
    }
    return false;
}

const TypeInfo& Object::staticType() {
    static const TypeInfo type{"com.kurno.sync.util.Object"};
    return type;
}

int32_t identityHash(const void* address) {
    const auto bits = reinterpret_cast<uintptr_t>(address);
    return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32)));
}

int32_t Object::hashCode() const {
    return identityHash(this);
}

std::string identityText(const Object& object) {
    char hex[16];
    // Cast to unsigned so a negative hash prints as at most eight hex digits without a sign, which
    // fits the buffer.
    std::snprintf(hex, sizeof hex, "%x", static_cast<uint32_t>(object.hashCode()));
    return object.type().qualifiedName() + "@" + hex;
}

std::string Object::toString() const {
    return identityText(*this);
}

}  // namespace com::kurno::sync::util
