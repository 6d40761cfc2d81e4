/*
 * Turns request bodies into the typed requests of server_protocol.h and throws ProtocolViolation
 * for anything off the protocol. Each reader parses the body with parseObject and checks member
 * names, order and types against a Member list with requireMembers. Only after that does it read
 * values, so the get<> calls below never meet a missing member or a wrong type. callerMembers puts
 * the caller members first on every path, with sdk_version_code only on pull and push.
 */
#include "testing/server/server_protocol.h"

#include <array>

namespace kurno::testing::server {
namespace {

using Tree = nlohmann::ordered_json;

// These are what hasKind accepts for a member: NonEmptyText refuses "", and TextOrNull also takes
// a JSON null.
enum class Kind { Text, NonEmptyText, Integer, Boolean, TextOrNull, Array };

struct Member {
    std::string_view name;
    Kind kind;
    // An optional member may be absent, but if it is present it must still sit at its place in the
    // order.
    bool optional = false;
};

// These are the entity names isKnownEntity accepts; a pull or push naming any other is a protocol
// violation.
constexpr std::array<std::string_view, 7> kEntities{
    "bookmark", "history", "password", "setting", "tab", "allowed_popup_website", "allowed_http_website"};

[[noreturn]] void violation(const std::string& what) {
    throw ProtocolViolation(what);
}

Tree parseObject(std::string_view body) {
    Tree tree;
    try {
        // Any library parse error, including an empty body or text after the first value, becomes
        // this one fixed message.
        tree = Tree::parse(body.begin(), body.end());
    } catch (const nlohmann::json::exception&) {
        violation("body is not one JSON value");
    }
    if (!tree.is_object()) violation("body is not a JSON object");
    return tree;
}

bool hasKind(const Tree& value, Kind kind) {
    switch (kind) {
        case Kind::Text:
            return value.is_string();
        case Kind::NonEmptyText:
            return value.is_string() && !value.get_ref<const std::string&>().empty();
        case Kind::Integer:
            return value.is_number_integer();
        case Kind::Boolean:
            return value.is_boolean();
        case Kind::TextOrNull:
            return value.is_string() || value.is_null();
        case Kind::Array:
            return value.is_array();
    }
    return false;
}

// The members must come exactly in the given order; optional ones may be left out. A client
// that reorders, drops or adds a member is wrong, and the server says so.
// An unexpected member is named by the one before it: its own name is the client's text, and
// refusals never quote the request.
void requireMembers(const Tree& object, const std::vector<Member>& expected) {
    // Walks the body's members and the expected list in step, since ordered_json keeps the body's
    // order. With the push list, where pubkey is optional, a body without pubkey skips it and
    // matches "request" next. A body with pubkey placed after "request" also skips it at its
    // place, then finds it left over and reports an unexpected member after "request".
    auto actual = object.items().begin();
    const auto end = object.items().end();
    std::string_view previous;
    for (const Member& member : expected) {
        const std::string name(member.name);
        if (actual != end && actual.key() == name) {
            if (!hasKind(actual.value(), member.kind))
                violation("member \"" + name + "\" has the wrong type");
            previous = member.name;
            ++actual;
        } else if (!member.optional) {
            // contains tells a member placed elsewhere from an absent one: sending token before
            // profile_id gives "profile_id" is out of order.
            violation("member \"" + name + (object.contains(name) ? "\" is out of order" : "\" is missing"));
        }
    }
    if (actual != end) {
        violation(previous.empty() ? std::string("unexpected first member")
                                   : "unexpected member after \"" + std::string(previous) + "\"");
    }
}

// This is the order of the caller members that every path shares; rest follows them in the order
// given.
std::vector<Member> callerMembers(bool withSdkVersion, const std::vector<Member>& rest) {
    std::vector<Member> members{{"os", Kind::Text}};
    if (withSdkVersion) members.push_back({"sdk_version_code", Kind::Integer});
    members.push_back({"profile_id", Kind::Integer});
    members.push_back({"token", Kind::NonEmptyText});
    members.push_back({"device_id", Kind::NonEmptyText});
    members.insert(members.end(), rest.begin(), rest.end());
    return members;
}

Caller readCaller(const Tree& object, bool withSdkVersion) {
    // Called only after requireMembers, so every member read here exists and has the checked type.
    if (object["os"] != "linux") violation("member \"os\" is not \"linux\"");
    if (withSdkVersion && object["sdk_version_code"] != 1) violation("member \"sdk_version_code\" is not 1");
    return Caller{object["profile_id"].get<int64_t>(), object["token"].get<std::string>(),
                  object["device_id"].get<std::string>()};
}

std::string readEntity(const Tree& object) {
    auto entity = object["entity"].get<std::string>();
    if (!isKnownEntity(entity)) violation("member \"entity\" is not a known entity name");
    return entity;
}

WireItem readItem(const Tree& element, const std::string& entity) {
    // Each element gets the same strict member check as the request, and it must also name the
    // request's own entity.
    if (!element.is_object()) violation("an element of \"request\" is not an object");
    requireMembers(element, {{"uuid", Kind::NonEmptyText},
                             {"entity", Kind::Text},
                             {"payload", Kind::Text},
                             {"is_deleted", Kind::Boolean}});
    WireItem item{element["uuid"].get<std::string>(), element["entity"].get<std::string>(),
                  element["payload"].get<std::string>(), element["is_deleted"].get<bool>()};
    if (item.entity != entity) violation("an element of \"request\" names another entity");
    return item;
}

// An absent member and a JSON null both give nullopt; any other value has already been proved a
// string by requireMembers.
std::optional<std::string> optionalText(const Tree& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return found->get<std::string>();
}

EncryptionRequest readEncryptionRequest(std::string_view body, const std::vector<Member>& rest) {
    const Tree object = parseObject(body);
    requireMembers(object, callerMembers(false, rest));
    return EncryptionRequest{readCaller(object, false), optionalText(object, "pubkey"),
                             optionalText(object, "password_offset")};
}

}  // namespace

bool isKnownEntity(std::string_view entity) {
    for (const auto name : kEntities) {
        if (name == entity) return true;
    }
    return false;
}

PullRequest readPullRequest(std::string_view body) {
    const Tree object = parseObject(body);
    requireMembers(
        object,
        callerMembers(true, {{"entity", Kind::Text}, {"offset", Kind::Text}, {"pubkey", Kind::Text}}));
    return PullRequest{readCaller(object, true), readEntity(object), object["offset"].get<std::string>(),
                       object["pubkey"].get<std::string>()};
}

PushRequest readPushRequest(std::string_view body) {
    const Tree object = parseObject(body);
    // Push differs from pull: offset may be null, and pubkey may be left out entirely.
    requireMembers(object, callerMembers(true, {{"entity", Kind::Text},
                                                {"offset", Kind::TextOrNull},
                                                {"pubkey", Kind::Text, true},
                                                {"request", Kind::Array}}));
    PushRequest request{readCaller(object, true),
                        readEntity(object),
                        optionalText(object, "offset"),
                        optionalText(object, "pubkey"),
                        {}};
    const Tree& elements = object["request"];
    // An empty window and a window of more than kMaxPushWindow items are both protocol violations,
    // not refusals.
    if (elements.empty()) violation("member \"request\" is empty");
    if (elements.size() > kMaxPushWindow) violation("member \"request\" holds more items than one window");
    request.items.reserve(elements.size());
    for (const Tree& element : elements) {
        request.items.push_back(readItem(element, request.entity));
    }
    return request;
}

EncryptionRequest readCheckEncryptionRequest(std::string_view body) {
    // pubkey is required here but may be "", which the state then refuses as INVALID_PUBLIC_KEY
    // while encryption is on.
    return readEncryptionRequest(body, {{"pubkey", Kind::Text}});
}

EncryptionRequest readEnableEncryptionRequest(std::string_view body) {
    // The key being switched on must not be empty, and password_offset is required, so the state
    // may dereference it.
    return readEncryptionRequest(body, {{"pubkey", Kind::NonEmptyText}, {"password_offset", Kind::Text}});
}

EncryptionRequest readDisableEncryptionRequest(std::string_view body) {
    return readEncryptionRequest(body, {{"password_offset", Kind::Text}});
}

EncryptionRequest readResetEncryptionRequest(std::string_view body) {
    return readEncryptionRequest(body, {});
}

}  // namespace kurno::testing::server
