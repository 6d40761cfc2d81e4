#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace com::kurno::sync::util {

// Runtime identity of a class: lets the C interface test "is this object of that class"
// against base classes and interfaces alike.
class TypeInfo {
public:
    TypeInfo(std::string qualifiedName, std::vector<const TypeInfo*> supertypes = {});
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& qualifiedName() const { return qualifiedName_; }
    const std::string& simpleName() const { return simpleName_; }
    bool isSubtypeOf(const TypeInfo& other) const;

private:
    std::string qualifiedName_;
    std::string simpleName_;
    std::vector<const TypeInfo*> supertypes_;
};

// Common base of every object that can cross the C interface: records, enumeration
// constants, interfaces, engine objects. Records override equality, hash and text form;
// other objects keep identity semantics.
class Object {
public:
    virtual ~Object() = default;

    static const TypeInfo& staticType();
    virtual const TypeInfo& type() const { return staticType(); }
    virtual bool equals(const Object& other) const { return this == &other; }
    virtual int32_t hashCode() const;
    // "qualified.Name@hex" for objects with identity.
    virtual std::string toString() const;

    bool isInstanceOf(const TypeInfo& typeInfo) const { return type().isSubtypeOf(typeInfo); }
};

// For objects with identity: "qualified.Name@<identity hash in lower-case hex>".
std::string identityText(const Object& object);
int32_t identityHash(const void* address);

}  // namespace com::kurno::sync::util
