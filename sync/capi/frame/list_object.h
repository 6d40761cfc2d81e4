#pragma once

#include <memory>
#include <vector>

#include "sync/capi/frame/handle.h"

namespace com::kurno::sync::capi {

// A list crossing the interface. Lists the host builds are mutable; lists the library hands
// out are read-only, so a host cannot change what the library still holds. Elements may be
// absent. Not guarded: a host that shares a list between threads serialises its calls.
class ListObject final : public util::Object {
public:
    static constexpr size_t kReservedElements = 10;

    explicit ListObject(bool isMutable, std::vector<ObjectRef> elements = {});

    static const util::TypeInfo& staticType();
    const util::TypeInfo& type() const override { return staticType(); }

    bool isMutable() const { return isMutable_; }
    const std::vector<ObjectRef>& elements() const { return elements_; }
    void add(ObjectRef element) { elements_.push_back(std::move(element)); }

    bool equals(const Object& other) const override;
    int32_t hashCode() const override;
    // "[a, b, null]": the elements' text forms.
    std::string toString() const override;

private:
    bool isMutable_;
    std::vector<ObjectRef> elements_;
};

// The one read-only empty list, handed out wherever the library answers "no elements".
const std::shared_ptr<const ListObject>& sharedEmptyList();

}  // namespace com::kurno::sync::capi
