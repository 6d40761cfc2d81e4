/*
 * Reads a bookmark payload with a cursor that walks the text once, front to back, matching each
 * fixed key literal and then reading that key's value. Each value reader answers none when the
 * text at the cursor is not in the expected form. On the first none the whole read stops with
 * none, so any text that departs from the exact form goes to the general reader. The bookmark is
 * built only after every field and the closing brace have matched and the text ends right there.
 */
#include "sync/data/adapter/compact_bookmark_reader.h"

#include <cstdint>
#include <limits>
#include <string>

#include "sync/data/model/text.h"

namespace com::kurno::sync::data::adapter {
namespace {

// Longer runs of digits could leave int64's range: the general reader decides those.
constexpr size_t kMaxDigits = 18;

class CompactCursor {
public:
    explicit CompactCursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ == text_.size(); }

    // substr shortens at the end of the text, so a partial match near the end fails instead of
    // reading past it.
    bool literal(std::string_view expected) {
        if (text_.substr(position_, expected.size()) != expected) return false;
        position_ += expected.size();
        return true;
    }

    // A text without escapes or control characters, of well-formed UTF-8.
    std::optional<std::string> text() {
        if (!literal("\"")) return std::nullopt;
        const size_t start = position_;
        // Escapes are rejected, so the first quote found must be the closing one.
        while (position_ < text_.size() && text_[position_] != '"') {
            const auto byte = static_cast<unsigned char>(text_[position_]);
            // JSON requires control bytes to be escaped, and a backslash starts an escape this
            // reader does not decode. Either one means the text is not in the compact form.
            if (byte < 0x20 || byte == '\\') return std::nullopt;
            ++position_;
        }
        // No closing quote before the end of the text.
        if (atEnd()) return std::nullopt;
        const std::string_view content = text_.substr(start, position_ - start);
        ++position_;
        // Only the content between the quotes is checked, after the scan.
        if (!util::isValidUtf8(content)) return std::nullopt;
        return std::string(content);
    }

    // A text or null; none when it is neither.
    std::optional<std::optional<std::string>> nullableText() {
        // The outer none means neither form matched; the inner none means the value was null.
        if (literal("null")) return std::optional<std::string>();
        auto read = text();
        if (!read) return std::nullopt;
        return std::optional<std::string>(std::move(*read));
    }

    // An optional minus sign and digits without a leading zero, within [minimum, maximum].
    std::optional<int64_t> integer(int64_t minimum, int64_t maximum) {
        const bool negative = literal("-");
        const size_t start = position_;
        int64_t magnitude = 0;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
            // Gives none at the 19th digit. Eighteen digits stay below 10^18, so magnitude*10 plus
            // a digit never leaves int64. For example, 9223372036854775807 has 19 digits and gives
            // none.
            if (position_ - start == kMaxDigits) return std::nullopt;
            magnitude = magnitude * 10 + (text_[position_] - '0');
            ++position_;
        }
        const size_t digits = position_ - start;
        // No digits, a leading zero as in "007", or "-0" give none; a lone "0" passes.
        if (digits == 0 || (digits > 1 && text_[start] == '0') || (negative && magnitude == 0))
            return std::nullopt;
        // Negating cannot overflow, because the magnitude is at most 10^18-1.
        const int64_t value = negative ? -magnitude : magnitude;
        // For order, the caller passes int32 bounds, so 2147483648 gives none here.
        if (value < minimum || value > maximum) return std::nullopt;
        return value;
    }

    std::optional<bool> boolean() {
        if (literal("true")) return true;
        if (literal("false")) return false;
        return std::nullopt;
    }

private:
    std::string_view text_;
    size_t position_ = 0;
};

// Bounds for the two timestamps, where the digit limit is the only restriction that can apply.
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

}  // namespace

std::optional<entity::Bookmark> readCompactBookmark(std::string_view payload) {
    CompactCursor cursor(payload);
    // The keys must appear in declared order, with no white space anywhere between them.
    if (!cursor.literal("{\"uuid\":")) return std::nullopt;
    auto uuid = cursor.text();
    if (!uuid || !cursor.literal(",\"title\":")) return std::nullopt;
    auto title = cursor.text();
    if (!title || !cursor.literal(",\"url\":")) return std::nullopt;
    auto url = cursor.text();
    if (!url || !cursor.literal(",\"iconUrl\":")) return std::nullopt;
    auto iconUrl = cursor.nullableText();
    if (!iconUrl || !cursor.literal(",\"createdAtMs\":")) return std::nullopt;
    const auto createdAtMs = cursor.integer(kInt64Min, kInt64Max);
    if (!createdAtMs || !cursor.literal(",\"updatedAtMs\":")) return std::nullopt;
    const auto updatedAtMs = cursor.integer(kInt64Min, kInt64Max);
    if (!updatedAtMs || !cursor.literal(",\"isFolder\":")) return std::nullopt;
    const auto isFolder = cursor.boolean();
    if (!isFolder || !cursor.literal(",\"parentFolderUuid\":")) return std::nullopt;
    auto parentFolderUuid = cursor.nullableText();
    if (!parentFolderUuid || !cursor.literal(",\"order\":")) return std::nullopt;
    const auto order =
        cursor.integer(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    // The closing brace must be the last byte, so even one trailing space gives none.
    if (!order || !cursor.literal("}") || !cursor.atEnd()) return std::nullopt;
    // The cast keeps the value, since integer has already checked it against the int32 bounds.
    return entity::Bookmark(std::move(*uuid), std::move(*title), std::move(*url), std::move(*iconUrl),
                            *createdAtMs, *updatedAtMs, *isFolder, std::move(*parentFolderUuid),
                            static_cast<int32_t>(*order));
}

}  // namespace com::kurno::sync::data::adapter
