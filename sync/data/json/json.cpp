#include "sync/data/json/json.h"

namespace com::kurno::sync::util {

namespace {

// Fails when arrays and objects nest deeper than Json::kMaxNesting. Runs before any tree is
// built, so that a hostile text (megabytes of "[") costs one pass over its bytes and no memory.
// Brackets inside strings do not count; a text that is malformed otherwise is left to the parser.
void requireNestingWithinLimit(std::string_view text, std::string_view typeName) {
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t offset = 0; offset < text.size(); ++offset) {
        const char each = text[offset];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (each == '\\') {
                escaped = true;
            } else if (each == '"') {
                inString = false;
            }
        } else if (each == '"') {
            inString = true;
        } else if (each == '[' || each == '{') {
            if (++depth > Json::kMaxNesting) {
                throw JsonReadException("JSON for '" + std::string(typeName) + "' is nested deeper than " +
                                        std::to_string(Json::kMaxNesting) + " levels at offset " +
                                        std::to_string(offset));
            }
        } else if ((each == ']' || each == '}') && depth > 0) {
            --depth;
        }
    }
}

template <class Tree>
Tree parseStrict(std::string_view text, std::string_view typeName) {
    requireNestingWithinLimit(text, typeName);
    try {
        // Exceptions of the JSON library quote the input; only the offset leaves this function.
        return Tree::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                           /*ignore_comments=*/false);
    } catch (const nlohmann::json::parse_error& error) {
        throw JsonReadException::malformed(typeName, error.byte);
    } catch (const nlohmann::json::exception&) {
        throw JsonReadException::malformed(typeName, 0);
    }
}

}  // namespace

nlohmann::json Json::parse(std::string_view text, std::string_view typeName) const {
    return parseStrict<nlohmann::json>(text, typeName);
}

JsonTree Json::parseTree(std::string_view text, std::string_view typeName) const {
    return parseStrict<JsonTree>(text, typeName);
}

const Json& json() {
    thread_local const Json instance;
    return instance;
}

}  // namespace com::kurno::sync::util
