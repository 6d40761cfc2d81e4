#pragma once
// The fake browser's answers: a table of preference values and of replies to web messages,
// settings functions and extension functions. Given one command of the user interface, it gives
// the command the host sends back, if any. Setting a preference stores the value and answers it,
// as a browser does.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kurno::qt::testing {

class HostFixtures {
public:
    void setPreference(const std::string& key, nlohmann::json value) { preferences_[key] = std::move(value); }
    // Replies (success true) with these arguments to the web message, settings function or extension
    // function of that name.
    void setReply(const std::string& name, nlohmann::json args) {
        replies_[name] = Reply{std::move(args), true};
    }
    // No reply to that name any more: the page waits for one, as for a host that never answers.
    void dropReply(const std::string& name) { replies_.erase(name); }
    // Replies with "success" false: the page's reject handler runs, its answer handler does not.
    void setFailure(const std::string& name, nlohmann::json args = nlohmann::json::array()) {
        replies_[name] = Reply{std::move(args), false};
    }
    // The replies to that name wait until takeHeld hands them out, as a slow browser's would.
    void hold(const std::string& name) { held_.insert(name); }
    std::vector<std::string> takeHeld();

    std::optional<std::string> answer(const std::string& commandText);

    nlohmann::json preference(const std::string& key) const;

private:
    std::optional<nlohmann::json> answerPreference(const nlohmann::json& data);
    std::optional<nlohmann::json> answerSettings(const nlohmann::json& data, std::string& name) const;

    struct Reply {
        nlohmann::json args;
        bool success = true;
    };
    std::map<std::string, nlohmann::json> preferences_;
    std::map<std::string, Reply> replies_;
    std::set<std::string> held_;
    std::vector<std::string> heldReplies_;
};

// {"receiver": receiver, "data": data} as compact text.
std::string envelope(const std::string& receiver, const nlohmann::json& data);
// What a browser pushes unasked: an event for the pages' listeners, a notification for the notice.
std::string settingsEvent(const std::string& name, const nlohmann::json& args);
std::string settingsNotification(const std::string& type, const std::string& data);

}  // namespace kurno::qt::testing
