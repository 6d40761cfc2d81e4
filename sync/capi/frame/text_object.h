#pragma once

#include <string>

#include "sync/data/model/object.h"

namespace com::kurno::sync::capi {

// A text as an object, so that hosts can put texts into lists.
class TextObject final : public util::Object {
public:
    explicit TextObject(std::string text) : text_(std::move(text)) {}

    static const util::TypeInfo& staticType();
    const util::TypeInfo& type() const override { return staticType(); }
    const std::string& text() const { return text_; }

    bool equals(const Object& other) const override;
    int32_t hashCode() const override;
    std::string toString() const override { return text_; }

private:
    std::string text_;
};

}  // namespace com::kurno::sync::capi
