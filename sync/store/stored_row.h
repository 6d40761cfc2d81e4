#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "sync/data/model/record.h"

namespace com::kurno::sync::store {

// Removes a "|" margin the way the row text template expects: lines split at CR LF, LF or a
// lone CR; a blank first and last line dropped; blanks and "|" removed where a line begins
// with them; lines joined with "\n".
std::string trimMargin(std::string_view text);

// Base of the stored row records: a record whose text form is its own multi-line form
//   Name [
//     field: value
//   ]
// with payloads masked, since rows hold passwords and other synced data.
template <class Derived>
class StoredRow : public util::Record<Derived> {
public:
    std::string toString() const override {
        const auto& row = static_cast<const Derived&>(*this);
        std::string text = "\n  |";
        text += util::Record<Derived>::staticType().simpleName();
        text += " [";
        std::apply(
            [&](const auto&... field) {
                ((text += "\n  |  ", text += field.name, text += ": ", appendValue(text, row, field)), ...);
            },
            Derived::fields());
        text += "\n  |]\n  ";
        return trimMargin(text);
    }

private:
    template <class Field>
    static void appendValue(std::string& out, const Derived& row, const Field& field) {
        if (field.masked) {
            out += util::kMaskedText;
        } else {
            util::ValueCodec<typename Field::Value>::text(out, row.*(field.member));
        }
    }
};

}  // namespace com::kurno::sync::store
