/*
 * Judges each held value against the writes recorded for its key. Under a deletion every write is
 * right. Under NewestWins only the write with the largest timeMs is right. Under ServerFirst every
 * write that no later write supersedes is right. A value that matches none of the right writes is
 * reported with where it came from, if anyone wrote it, and what was expected.
 */
#include "testing/simulation/expected_values.h"

#include <algorithm>
#include <utility>

namespace kurno::testing::simulation {

namespace {

std::string describe(const ExpectedValues::Write& write) {
    // Step 0 reads as "at its start".
    const std::string when = write.step == 0 ? "at its start" : "step " + std::to_string(write.step);
    return "\"" + write.value + "\" (" + write.deviceName + ", " + when + ")";
}

}  // namespace

void ExpectedValues::follow(const std::string& kind, Rule rule, Received received) {
    auto& followed = kinds_[kind];
    // Following a kind again replaces its rule and callback but keeps the writes and deletions
    // already recorded.
    followed.rule = rule;
    followed.received = std::move(received);
}

void ExpectedValues::written(const std::string& kind, const std::string& key, Write write) {
    kinds_[kind].writes[key].push_back(std::move(write));
}

// Writes are kept in the order they were made, so `later` may supersede only what precedes it.
bool ExpectedValues::supersedes(const Kind& kind, const Write& later, const Write& earlier) {
    // A later write of the same device always supersedes. Across devices it supersedes only when
    // received says the later one had the earlier; an empty received never does.
    if (later.device == earlier.device) return true;
    return kind.received && kind.received(earlier, later);
}

void ExpectedValues::deleted(const std::string& kind, const std::string& key) {
    kinds_[kind].deleted.insert(key);
}

std::vector<const ExpectedValues::Write*> ExpectedValues::rightWrites(const Kind& kind,
                                                                      const std::string& key,
                                                                      const std::vector<Write>& writes) {
    std::vector<const Write*> right;
    if (kind.deleted.count(key)) {
        for (const auto& write : writes)
            right.push_back(&write);
        return right;
    }
    if (kind.rule == Rule::NewestWins) {
        // writes is never empty here because problems skips empty lists; among equal stamps
        // max_element keeps the first.
        right.push_back(&*std::max_element(writes.begin(), writes.end(), [](const Write& a, const Write& b) {
            return a.timeMs < b.timeMs;
        }));
        return right;
    }
    // Example: device 0 writes a, device 1 writes b without having received a, then device 0
    // writes c without having received b. Here a is superseded by c, and b by nothing, so b and c
    // are right.
    for (size_t i = 0; i < writes.size(); ++i) {
        bool superseded = false;
        for (size_t later = i + 1; later < writes.size() && !superseded; ++later)
            superseded = supersedes(kind, writes[later], writes[i]);
        if (!superseded) right.push_back(&writes[i]);
    }
    return right;
}

std::vector<std::string> ExpectedValues::problems(const std::string& kind, const std::string& holder,
                                                  const std::map<std::string, std::string>& held) const {
    std::vector<std::string> found;
    const auto followed = kinds_.find(kind);
    if (followed == kinds_.end()) return found;
    for (const auto& [key, value] : held) {
        const auto writes = followed->second.writes.find(key);
        // Keys without writes are skipped, which also keeps rightWrites from ever seeing an empty
        // list.
        if (writes == followed->second.writes.end() || writes->second.empty()) continue;
        const auto right = rightWrites(followed->second, key, writes->second);
        if (std::any_of(right.begin(), right.end(),
                        [&](const Write* write) { return write->value == value; }))
            continue;
        std::string expected;
        for (const auto* write : right)
            expected += (expected.empty() ? "" : " or ") + describe(*write);
        std::string written;
        // When several writes share the held value, the last of them is the one described.
        for (const auto& write : writes->second)
            if (write.value == value) written = describe(write);
        found.push_back(holder + " " + kind + " " + key + " holds \"" + value + "\"" +
                        (written.empty() ? ", which nobody wrote" : ", written as " + written) +
                        ", but should hold " + expected);
    }
    return found;
}

}  // namespace kurno::testing::simulation
