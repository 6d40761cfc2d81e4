/*
 * Gives the text, list and unit objects their type records, equality, hashes and text forms, and
 * gives box values their text forms. Each type record names its class and lists the common object
 * base as its parent, which instance tests follow.
 */
#include <cstdio>

#include "sync/capi/frame/box_object.h"
#include "sync/capi/frame/list_object.h"
#include "sync/capi/frame/text_object.h"
#include "sync/data/model/hash.h"
#include "sync/data/model/text.h"

namespace com::kurno::sync::capi {

const util::TypeInfo& TextObject::staticType() {
    static const util::TypeInfo type{"String", {&Object::staticType()}};
    return type;
}

bool TextObject::equals(const Object& other) const {
    const auto* text = dynamic_cast<const TextObject*>(&other);
    return text != nullptr && text->text_ == text_;
}

int32_t TextObject::hashCode() const {
    return util::utf16Hash(text_);
}

ListObject::ListObject(bool isMutable, std::vector<ObjectRef> elements)
    : isMutable_(isMutable), elements_(std::move(elements)) {
    // Only lists the host builds grow through add, so only those reserve room; read-only lists
    // keep exactly the elements they were given.
    if (isMutable_) {
        elements_.reserve(kReservedElements);
    }
}

const util::TypeInfo& ListObject::staticType() {
    static const util::TypeInfo type{"List", {&Object::staticType()}};
    return type;
}

bool ListObject::equals(const Object& other) const {
    const auto* list = dynamic_cast<const ListObject*>(&other);
    if (list == nullptr || list->elements_.size() != elements_.size()) {
        return false;
    }
    for (size_t i = 0; i < elements_.size(); ++i) {
        const auto& mine = elements_[i];
        const auto& theirs = list->elements_[i];
        // An absent element equals only another absent element; present elements compare by their
        // own equals.
        if (mine == nullptr || theirs == nullptr ? mine != theirs : !mine->equals(*theirs)) {
            return false;
        }
    }
    return true;
}

int32_t ListObject::hashCode() const {
    // Starts at 1 and folds each element in as 31 times the hash so far plus the element's hash,
    // with 0 for an absent element. An empty list hashes to 1, and a list of one element hashing
    // to 5 gives 31 + 5 = 36. Unsigned arithmetic lets overflow wrap.
    uint32_t hash = 1;
    for (const auto& element : elements_) {
        hash = 31U * hash + static_cast<uint32_t>(element ? element->hashCode() : 0);
    }
    return static_cast<int32_t>(hash);
}

std::string ListObject::toString() const {
    std::string out = "[";
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (i > 0) out += ", ";
        out += elements_[i] ? elements_[i]->toString() : "null";
    }
    return out + "]";
}

const std::shared_ptr<const ListObject>& sharedEmptyList() {
    // Read-only, so every caller can share this one instance without a host adding to it.
    static const std::shared_ptr<const ListObject> empty = std::make_shared<const ListObject>(false);
    return empty;
}

std::string boxText(int64_t value) {
    return std::to_string(value);
}
std::string boxText(uint64_t value) {
    return std::to_string(value);
}
std::string boxText(bool value) {
    return value ? "true" : "false";
}

std::string boxText(double value) {
    char buffer[32];
    // Seventeen significant digits are enough to read the same double back, so 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Writes one UTF-16 unit as one to three UTF-8 bytes: 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 =
// 0xA9. A lone surrogate unit gets a three-byte form, which encodeHostText joins to its partner
// when the two stand side by side.
std::string charBoxText(uint16_t value) {
    std::string out;
    if (value < 0x80U) {
        out += static_cast<char>(value);
    } else if (value < 0x800U) {
        out += static_cast<char>(0xC0U | (value >> 6U));
        out += static_cast<char>(0x80U | (value & 0x3FU));
    } else {
        out += static_cast<char>(0xE0U | (value >> 12U));
        out += static_cast<char>(0x80U | ((value >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (value & 0x3FU));
    }
    return out;
}

const util::TypeInfo& UnitObject::staticType() {
    static const util::TypeInfo type{"Unit", {&Object::staticType()}};
    return type;
}

}  // namespace com::kurno::sync::capi
