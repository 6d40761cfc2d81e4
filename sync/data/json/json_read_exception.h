#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sync/data/model/exception.h"

namespace com::kurno::sync::util {

// Failure to read a JSON text into a record. Its message names the record's JSON name and the
// key, never the input: payloads carry passwords and tokens.
class JsonReadException : public KurnoException {
public:
    explicit JsonReadException(const std::string& message)
        : KurnoException(message, "com.kurno.sync.util.JsonReadException") {}

    static JsonReadException malformed(std::string_view typeName, size_t byteOffset);
    static JsonReadException wrongType(std::string_view typeName, std::string_view key);
    static JsonReadException unexpectedNull(std::string_view typeName, std::string_view key);
    static JsonReadException outOfRange(std::string_view typeName, std::string_view key);
    static JsonReadException unknownConstant(std::string_view typeName, std::string_view key);
    static JsonReadException missingFields(std::string_view typeName,
                                           const std::vector<std::string_view>& keys);
};

// Where a value is being read: the JSON name of the record (or type) and the key within it.
struct ReadContext {
    std::string_view typeName;
    std::string_view key;

    [[noreturn]] void wrongType() const { throw JsonReadException::wrongType(typeName, key); }
    [[noreturn]] void unexpectedNull() const { throw JsonReadException::unexpectedNull(typeName, key); }
    [[noreturn]] void outOfRange() const { throw JsonReadException::outOfRange(typeName, key); }
    [[noreturn]] void unknownConstant() const { throw JsonReadException::unknownConstant(typeName, key); }
};

}  // namespace com::kurno::sync::util
