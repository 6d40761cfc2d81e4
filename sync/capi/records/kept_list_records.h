#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/capi/frame/entry_frame.h"
#include "sync/capi/frame/list_object.h"
#include "sync/data/entity/remote_device.h"
#include "sync/data/settings/news_settings.h"
#include "sync/data/synchronization/sync_result.h"

namespace com::kurno::sync::capi {

// Records that hold a list, built by a host: the record keeps the very list object it was given
// (its getter hands out that list), and reads the list's elements whenever it is compared,
// hashed or printed, so that it always agrees with the list the host holds.

template <class R, size_t ListField>
using ListElement =
    typename std::decay_t<decltype(std::declval<const R&>().template component<ListField>())>::value_type;

// The elements as records of their class. Strict: an absent element or one of another class
// fails; otherwise such elements are left out.
template <class Element>
std::vector<Element> elementsOf(const ListObject& list, bool strict) {
    std::vector<Element> elements;
    for (const auto& element : list.elements()) {
        const auto* typed = element ? dynamic_cast<const Element*>(element.get()) : nullptr;
        if (typed != nullptr) {
            elements.push_back(*typed);
        } else if (strict) {
            throw PreconditionFailure("a list element that is not a " +
                                      Element::staticType().qualifiedName());
        }
    }
    return elements;
}

template <class R, size_t ListField>
class KeptListRecord final : public R {
public:
    using Element = ListElement<R, ListField>;

    KeptListRecord(R snapshot, std::shared_ptr<const ListObject> list)
        : R(std::move(snapshot)), list_(std::move(list)) {}

    const std::shared_ptr<const ListObject>& list() const { return list_; }

    // The record with the list's present elements.
    R current() const { return this->template with<ListField>(elementsOf<Element>(*list_, true)); }

    bool equals(const util::Object& other) const override {
        if (&other.type() != &R::staticType()) {
            return false;
        }
        const auto* kept = dynamic_cast<const KeptListRecord*>(&other);
        return current() == (kept != nullptr ? kept->current() : static_cast<const R&>(other));
    }
    int32_t hashCode() const override { return current().hashCode(); }
    std::string toString() const override { return current().toString(); }

private:
    std::shared_ptr<const ListObject> list_;
};

template <class R, size_t ListField, class... Fields>
ObjectRef keepingList(const ObjectRef& list, Fields&&... fields) {
    const auto listObject = as<ListObject>(list);
    using Element = ListElement<R, ListField>;
    R snapshot(std::forward<Fields>(fields)..., elementsOf<Element>(*listObject, false));
    return std::make_shared<const KeptListRecord<R, ListField>>(std::move(snapshot), listObject);
}

// The list a record holds: the host's own list object where it built the record, else a new
// read-only list of the record's elements.
template <class R, size_t ListField>
ObjectRef keptListOf(const ObjectRef& self) {
    const auto record = as<R>(self);
    if (const auto* kept = dynamic_cast<const KeptListRecord<R, ListField>*>(record.get())) {
        return kept->list();
    }
    std::vector<ObjectRef> elements;
    for (const auto& element : record->template component<ListField>()) {
        elements.push_back(std::make_shared<const ListElement<R, ListField>>(element));
    }
    return std::make_shared<const ListObject>(false, std::move(elements));
}

// An all-fields copy that checks the receiver's class and reads nothing else of it.
template <class R, auto Make, class... Args>
ObjectRef copyThrough(const ObjectRef& self, Args&&... args) {
    as<R>(self);
    return Make(std::forward<Args>(args)...);
}

// Which field of a record is a list a host may build it from.
template <class R>
struct KeptListField {
    static constexpr bool kKeeps = false;
};
template <>
struct KeptListField<data::settings::NewsSettings> {
    static constexpr bool kKeeps = true;
    static constexpr size_t kIndex = 3;
};
template <>
struct KeptListField<data::entity::RemoteDevice> {
    static constexpr bool kKeeps = true;
    static constexpr size_t kIndex = 1;
};
template <>
struct KeptListField<data::synchronization::SyncResult> {
    static constexpr bool kKeeps = true;
    static constexpr size_t kIndex = 0;
};

// The record behind a handle with the elements its list holds now, for the operations that
// read the record as a plain value (writing it as JSON, handing it to the engine).
template <class R>
std::shared_ptr<const R> currentValueOf(const ObjectRef& object) {
    auto record = as<R>(object);
    if constexpr (KeptListField<R>::kKeeps) {
        if (const auto* kept =
                dynamic_cast<const KeptListRecord<R, KeptListField<R>::kIndex>*>(record.get())) {
            return std::make_shared<const R>(kept->current());
        }
    }
    return record;
}

ObjectRef newsSettingsOf(std::optional<std::string> regionId, std::optional<std::string> areaId,
                         std::optional<std::string> areaName, const ObjectRef& categories);
ObjectRef remoteDeviceOf(const ObjectRef& deviceInfo, const ObjectRef& remoteTabs);
ObjectRef syncResultOf(const ObjectRef& scopeResults);
// The hash of the list it holds.
int32_t syncResultHash(const ObjectRef& self);

}  // namespace com::kurno::sync::capi
