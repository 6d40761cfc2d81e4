/*
 * Builds the JSON envelopes the test host exchanges with the UI, and answers the UI's commands
 * from stored preferences and canned replies. answer parses a command, sends "prefs" commands to
 * answerPreference and "settings" commands to answerSettings, and wraps any reply in an envelope
 * for the same receiver. A reply whose name is in held_ is queued rather than returned, until
 * takeHeld hands the queue over.
 */
#include "ui/tests/host_fixtures.h"

namespace kurno::qt::testing {

using nlohmann::json;

std::string envelope(const std::string& receiver, const json& data) {
    return json{{"receiver", receiver}, {"data", data}}.dump();
}

std::string settingsEvent(const std::string& name, const json& args) {
    return envelope("settings", {{"type", "event"}, {"callback_id", name}, {"args", args}});
}

std::string settingsNotification(const std::string& type, const std::string& data) {
    return envelope("settings", {{"type", "notification"}, {"args", {type, data}}});
}

// Swapping with an empty vector returns the queued replies and leaves the queue empty, so each
// reply is handed over once.
std::vector<std::string> HostFixtures::takeHeld() {
    std::vector<std::string> replies;
    replies.swap(heldReplies_);
    return replies;
}

json HostFixtures::preference(const std::string& key) const {
    const auto found = preferences_.find(key);
    // An unknown key gives a null JSON value.
    return found == preferences_.end() ? json() : found->second;
}

std::optional<std::string> HostFixtures::answer(const std::string& commandText) {
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object, so it gets no reply.
    const json command = json::parse(commandText, nullptr, false);
    if (!command.is_object() || !command.contains("data") || !command["data"].is_object())
        return std::nullopt;
    const std::string receiver = command.value("receiver", "");
    const json& data = command["data"];
    std::optional<json> reply;
    std::string name;
    if (receiver == "prefs") {
        reply = answerPreference(data);
        name = data.value("func_name", "");
    }
    if (receiver == "settings") reply = answerSettings(data, name);
    if (!reply) return std::nullopt;
    // A held name's reply is queued in its envelope and the caller gets nothing to send now.
    if (held_.count(name)) {
        heldReplies_.push_back(envelope(receiver, *reply));
        return std::nullopt;
    }
    return envelope(receiver, *reply);
}

std::optional<json> HostFixtures::answerPreference(const json& data) {
    const std::string type = data.value("type", "");
    const std::string key = data.value("func_name", "");
    // A set stores only when exactly one argument is given, then answers with the stored value, as
    // a query would.
    if (type == "setPreference" && data.contains("args") && data["args"].size() == 1)
        preferences_[key] = data["args"][0];
    if (type != "preference" && type != "setPreference") return std::nullopt;
    const auto found = preferences_.find(key);
    if (found == preferences_.end()) return std::nullopt;
    return json{{"type", "preferenceResponse"}, {"callback_id", key}, {"args", json::array({found->second})}};
}

std::optional<json> HostFixtures::answerSettings(const json& data, std::string& name) const {
    const std::string type = data.value("type", "");
    const json args = data.value("args", json::array());
    json callbackId;
    std::string responseType;
    // The callback id comes from args[0] for web messages and function calls, and from callback_id
    // for extension calls; any other type keeps it null, so there is no reply.
    if (type == "webMessageCall") {
        name = data.value("message", "");
        responseType = "webMessageResponse";
        if (!args.empty()) callbackId = args[0];
    } else if (type == "functionCall") {
        name = data.value("func_name", "");
        responseType = "functionResponse";
        if (!args.empty()) callbackId = args[0];
    } else if (type == "extFunctionCall") {
        name = data.value("func_name", "");
        responseType = "extFunctionResponse";
        callbackId = data.value("callback_id", json());
    }
    const auto found = replies_.find(name);
    if (found == replies_.end() || callbackId.is_null()) return std::nullopt;
    return json{{"type", responseType},
                {"callback_id", callbackId},
                {"success", found->second.success},
                {"args", found->second.args}};
}

}  // namespace kurno::qt::testing
