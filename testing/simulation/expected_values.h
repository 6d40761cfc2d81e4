#pragma once

// What the simulated devices should hold as each item's value once they are quiet, from every
// value a user wrote and the engine's rule for the kind when two devices change one item:
// - newest wins (bookmarks, passwords): the merge keeps the version the host stamped last, so
//   exactly one value is right, the newest written;
// - server first (settings): the value already on the server wins and the local change is
//   dropped, so the outcome depends on which device pushed first. Any written value is right
//   unless a later write supersedes it: a later write of the same device, or one made on a device
//   that had already received it. A device's own newer value replaced by its older one, or a
//   value nobody wrote, is wrong.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kurno::testing::simulation {

class ExpectedValues {
public:
    enum class Rule { NewestWins, ServerFirst };

    struct Write {
        size_t device = 0;
        std::string deviceName;
        int step = 0;
        // The host's stamp of the change (newest wins compares these).
        int64_t timeMs = 0;
        std::string value;
    };
    // Whether the device of `later` had received `earlier` from the server when it wrote `later`.
    using Received = std::function<bool(const Write& earlier, const Write& later)>;

    void follow(const std::string& kind, Rule rule, Received received = {});
    void written(const std::string& kind, const std::string& key, Write write);
    // A deletion the item may survive (a device that still holds it can bring it back with the
    // version it holds): from then on any value written for it is right.
    void deleted(const std::string& kind, const std::string& key);

    // The problems of one holder's values (key to value) of the kind; keys with no write are not
    // this model's concern.
    std::vector<std::string> problems(const std::string& kind, const std::string& holder,
                                      const std::map<std::string, std::string>& held) const;

private:
    struct Kind {
        Rule rule = Rule::NewestWins;
        Received received;
        // Per key, every write in the order they were made.
        std::map<std::string, std::vector<Write>> writes;
        std::set<std::string> deleted;
    };

    static bool supersedes(const Kind& kind, const Write& later, const Write& earlier);
    static std::vector<const Write*> rightWrites(const Kind& kind, const std::string& key,
                                                 const std::vector<Write>& writes);

    std::map<std::string, Kind> kinds_;
};

}  // namespace kurno::testing::simulation
