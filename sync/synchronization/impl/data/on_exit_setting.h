#pragma once

#include <exception>

namespace com::kurno::sync::synchronization::impl::data {

// Reads one of the host's on-exit settings before an import. A host that cannot answer is
// taken as having the setting off, so that the import still runs.
template <class Read>
bool onExitSettingOrFalse(Read&& read) {
    try {
        return read();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace com::kurno::sync::synchronization::impl::data
