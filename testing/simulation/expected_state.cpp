/*
 * Records each item's fate per kind and checks a holder's uuids against it. It reports uuids held
 * twice, uuids never created, deleted items that came back while their deletion was not open, and
 * undeleted items that are missing.
 */
#include "testing/simulation/expected_state.h"

namespace kurno::testing::simulation {

void ExpectedState::created(const std::string& kind, const std::string& uuid) {
    // Creating an item again resets its fate and clears any earlier deletion.
    items_[kind][uuid] = Fate{};
}

void ExpectedState::deleted(const std::string& kind, const std::string& uuid) {
    items_[kind][uuid].deleted = true;
}

void ExpectedState::edited(const std::string& kind, const std::string& uuid) {
    auto& fate = items_[kind][uuid];
    // An edit of an item not yet deleted changes nothing; after a deletion it makes both outcomes
    // right.
    if (fate.deleted) fate.open = true;
}

void ExpectedState::makeDeletionOpen(const std::string& kind, const std::string& uuid) {
    auto& fate = items_[kind][uuid];
    if (fate.deleted) fate.open = true;
}

std::vector<std::string> ExpectedState::problems(const std::string& kind, const std::string& holder,
                                                 const std::vector<std::string>& uuids) const {
    std::vector<std::string> found;
    const std::string where = holder + " " + kind + " ";
    std::set<std::string> held;
    for (const auto& uuid : uuids)
        if (!held.insert(uuid).second) found.push_back(where + uuid + " held twice");
    const auto kindItems = items_.find(kind);
    // An empty map for a kind never recorded, so every uuid held of it counts as never created.
    static const std::map<std::string, Fate> none;
    const auto& expected = kindItems == items_.end() ? none : kindItems->second;
    for (const auto& uuid : held) {
        const auto fate = expected.find(uuid);
        if (fate == expected.end())
            found.push_back(where + uuid + " was never created");
        else if (fate->second.deleted && !fate->second.open)
            found.push_back(where + uuid + " was deleted but is back");
    }
    // A deleted item that is missing is always fine, open or not; only undeleted items can be
    // lost.
    for (const auto& [uuid, fate] : expected)
        if (!fate.deleted && held.count(uuid) == 0) found.push_back(where + uuid + " was lost");
    return found;
}

}  // namespace kurno::testing::simulation
