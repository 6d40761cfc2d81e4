#pragma once
// The fake browser's answers: a table of preference values and of replies to web messages,
// settings functions and extension functions. Given one command of the user interface, it gives
// the command the host sends back, if any. Setting a preference stores the value and answers it,
// as a browser does.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kurno::qt::testing {

class HostFixtures {
public:
    void setPreference(const std::string& key, nlohmann::json value) { preferences_[key] = std::move(value); }
    // Replies (success true) with these arguments to the web message, settings function or extension
    // function of that name.
    void setReply(const std::string& name, nlohmann::json args) { replies_[name] = std::move(args); }

    std::optional<std::string> answer(const std::string& commandText);

    nlohmann::json preference(const std::string& key) const;

private:
    std::optional<nlohmann::json> answerPreference(const nlohmann::json& data);
    std::optional<nlohmann::json> answerSettings(const nlohmann::json& data) const;

    std::map<std::string, nlohmann::json> preferences_;
    std::map<std::string, nlohmann::json> replies_;
};

// {"receiver": receiver, "data": data} as compact text.
std::string envelope(const std::string& receiver, const nlohmann::json& data);

}  // namespace kurno::qt::testing
