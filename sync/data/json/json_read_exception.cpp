/*
 * Builds the messages of JSON read failures: each factory formats one sentence naming the record's
 * JSON name and, where given, the key, and wraps it in a JsonReadException, which ReadContext in
 * the header throws. Only names, keys and a byte offset enter a message, never input text.
 */
#include "sync/data/json/json_read_exception.h"

namespace com::kurno::sync::util {

namespace {

// Quotes the type name and adds the key only when it is non-empty, e.g. ("Profile", "id") gives
// 'Profile' at key 'id' and ("Profile", "") gives just 'Profile'.
std::string where(std::string_view typeName, std::string_view key) {
    std::string text = "'";
    text += typeName;
    text += "'";
    if (!key.empty()) {
        text += " at key '";
        text += key;
        text += "'";
    }
    return text;
}

}  // namespace

JsonReadException JsonReadException::malformed(std::string_view typeName, size_t byteOffset) {
    return JsonReadException("Malformed JSON for " + where(typeName, {}) + " at offset " +
                             std::to_string(byteOffset));
}

JsonReadException JsonReadException::wrongType(std::string_view typeName, std::string_view key) {
    return JsonReadException("Unexpected JSON type for " + where(typeName, key));
}

JsonReadException JsonReadException::unexpectedNull(std::string_view typeName, std::string_view key) {
    return JsonReadException("Unexpected null for non-null value of " + where(typeName, key));
}

JsonReadException JsonReadException::outOfRange(std::string_view typeName, std::string_view key) {
    return JsonReadException("Number is not an integer in range for " + where(typeName, key));
}

JsonReadException JsonReadException::unknownConstant(std::string_view typeName, std::string_view key) {
    return JsonReadException("Unknown enumeration constant for " + where(typeName, key));
}

JsonReadException JsonReadException::missingFields(std::string_view typeName,
                                                   const std::vector<std::string_view>& keys) {
    std::string text;
    // Exactly one key reads in the singular; any other count, an empty list included, takes the
    // plural form, e.g. {"a", "b"} gives Fields [a, b] are required for type with serial name ...
    if (keys.size() == 1) {
        text = "Field '" + std::string(keys.front()) + "' is required for type with serial name '" +
               std::string(typeName) + "', but it was missing";
    } else {
        text = "Fields [";
        for (size_t i = 0; i < keys.size(); ++i) {
            text += (i ? ", " : "") + std::string(keys[i]);
        }
        text +=
            "] are required for type with serial name '" + std::string(typeName) + "', but they were missing";
    }
    return JsonReadException(text);
}

}  // namespace com::kurno::sync::util
