#pragma once

#include <memory>
#include <string>

#include "sync/capi/frame/entry_frame.h"

namespace com::kurno::sync::capi {

// Carries an object of a class outside the common object base (store queries, the SQL driver
// and its schema, key and driver helpers) across the interface, under the type record of the
// exported class it stands for: the frame then gives it a text form, identity equality and hash,
// and instance tests like any other object.
template <class T>
class CarriedObject final : public util::Object {
public:
    CarriedObject(std::shared_ptr<T> value, const util::TypeInfo& type)
        : value_(std::move(value)), type_(type) {}

    const util::TypeInfo& type() const override { return type_; }
    // Two handles of one carried object are the same object, however often it was carried.
    bool equals(const util::Object& other) const override {
        const auto* carrier = dynamic_cast<const CarriedObject*>(&other);
        return carrier != nullptr && carrier->value_ == value_;
    }
    int32_t hashCode() const override { return util::identityHash(value_.get()); }
    T& value() const { return *value_; }
    const std::shared_ptr<T>& shared() const { return value_; }

private:
    std::shared_ptr<T> value_;
    const util::TypeInfo& type_;
};

template <class T>
ObjectRef carry(std::shared_ptr<T> value, const util::TypeInfo& type) {
    if (!value) {
        return nullptr;
    }
    return std::make_shared<const CarriedObject<T>>(std::move(value), type);
}

// The carried object behind a handle, checked to be of the expected exported class.
template <class T>
T& carried(const ObjectRef& object, const util::TypeInfo& type) {
    const auto holder = std::dynamic_pointer_cast<const CarriedObject<T>>(object);
    if (!holder || !holder->isInstanceOf(type)) {
        throw PreconditionFailure("a handle of " + object->type().qualifiedName() + " where " +
                                  type.qualifiedName() + " is expected");
    }
    return holder->value();
}

}  // namespace com::kurno::sync::capi
