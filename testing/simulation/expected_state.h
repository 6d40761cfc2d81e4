#pragma once

// What the simulated devices together should hold once they are quiet: every item ever created
// per kind, which of them were deleted, and which deletions raced an edit on a device that had
// not heard of them yet (there either outcome is right).

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kurno::testing::simulation {

class ExpectedState {
public:
    void created(const std::string& kind, const std::string& uuid);
    void deleted(const std::string& kind, const std::string& uuid);
    // An edit of an item the editing device still holds: if another device already deleted it,
    // the deletion and the edit are concurrent.
    void edited(const std::string& kind, const std::string& uuid);
    // Whether the deleted item stays deleted is open: the deletion may have been dropped before
    // it reached the server.
    void makeDeletionOpen(const std::string& kind, const std::string& uuid);

    // The problems of one device's (or the server's) list of the kind against the model.
    std::vector<std::string> problems(const std::string& kind, const std::string& holder,
                                      const std::vector<std::string>& uuids) const;

private:
    struct Fate {
        bool deleted = false;
        bool open = false;
    };
    std::map<std::string, std::map<std::string, Fate>> items_;
};

}  // namespace kurno::testing::simulation
