/*
 * Implements trimMargin with three helpers: one splits the text into lines, one tests for blanks,
 * and one strips the margin from a single line.
 */
#include "sync/store/stored_row.h"

#include <vector>

namespace com::kurno::sync::store {

namespace {

// A CR LF pair counts as one break. The text after the last break is always pushed, so text ending
// in a break gives an empty last line, and empty text gives one empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

bool isBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

bool isBlank(std::string_view line) {
    for (const char c : line) {
        if (!isBlankChar(c)) return false;
    }
    return true;
}

std::string_view withoutMargin(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && isBlankChar(line[i]))
        ++i;
    // A line whose first non-blank character is not "|" keeps its leading blanks.
    if (i < line.size() && line[i] == '|') return line.substr(i + 1);
    return line;
}

}  // namespace

std::string trimMargin(std::string_view text) {
    auto lines = splitLines(text);
    size_t first = 0;
    size_t last = lines.size();
    // At most one blank line is dropped at each end, so a text that is a single blank line trims
    // to empty.
    if (last > 0 && isBlank(lines.front())) ++first;
    if (last > first && isBlank(lines.back())) --last;
    std::string out;
    for (size_t i = first; i < last; ++i) {
        if (i > first) out += '\n';
        out += withoutMargin(lines[i]);
    }
    return out;
}

}  // namespace com::kurno::sync::store
