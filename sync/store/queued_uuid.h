#pragma once

#include <cstdint>
#include <string>

namespace com::kurno::sync::store {

// One report in a table that only remembers ids, with the place its row holds. Reporting a uuid
// again replaces its row with one at a new, higher place, so the place tells a report from an
// earlier report of the same uuid: a clean-up that removes what a run read, place and uuid alike,
// leaves a report made again since then for the next run.
struct QueuedUuid {
    int64_t position = 0;
    std::string uuid;

    bool operator==(const QueuedUuid&) const = default;
};

}  // namespace com::kurno::sync::store
