#pragma once

#include <mutex>

namespace com::kurno::sync::merge {

// The bookmark merge library takes no handle: the merge being built between its init and the
// release of its result is one state for the whole process. Two engines (two profiles, or one
// thread per device) may merge at the same time, so every merge holds this lock from init until
// the result is released, whatever the library keeps per merge of its own.
[[nodiscard]] std::unique_lock<std::mutex> lockMergeSession();

}  // namespace com::kurno::sync::merge
