#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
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

// The identities of a class's supertypes, in the order the class declares them.
template <class... Supertypes>
std::vector<const TypeInfo*> supertypeInfos() {
    return {&Supertypes::staticType()...};
}

// Every C++ supertype named in a runtime identity must be a real base, so that an instance
// test can never answer true for a class the object cannot be converted to.
template <class Self, class... Supertypes>
constexpr bool derivesFromAll() {
    return (std::is_base_of_v<Supertypes, Self> && ...);
}

// For objects with identity: "qualified.Name@<identity hash in lower-case hex>".
std::string identityText(const Object& object);
int32_t identityHash(const void* address);

}  // namespace com::kurno::sync::util

// Declares a class's runtime identity in one place: its qualified name and its supertypes (its
// base class and the interfaces it implements), which instance tests follow. Put it in the
// public section of a class derived from Object:
//   KURNO_OBJECT_TYPE("com.kurno.sync.encryption.EncrypterImpl", Encrypter)
#define KURNO_OBJECT_TYPE(qualifiedName, ...)                                                              \
    static const ::com::kurno::sync::util::TypeInfo& staticType() {                                        \
        static const ::com::kurno::sync::util::TypeInfo identity{                                          \
            qualifiedName, ::com::kurno::sync::util::supertypeInfos<__VA_ARGS__>()};                       \
        return identity;                                                                                   \
    }                                                                                                      \
    const ::com::kurno::sync::util::TypeInfo& type() const override {                                      \
        static_assert(                                                                                     \
            ::com::kurno::sync::util::derivesFromAll<std::remove_cvref_t<decltype(*this)>, __VA_ARGS__>(), \
            "a supertype of the identity is not a base of the class");                                     \
        return staticType();                                                                               \
    }
