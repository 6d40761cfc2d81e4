#include "sync/data/json/json.h"

namespace com::kurno::sync::util {

namespace {

template <class Tree>
Tree parseStrict(std::string_view text, std::string_view typeName) {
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
