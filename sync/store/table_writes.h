#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace com::kurno::sync::store {

// What one table's writes have come to, as this opening of the store counted them (WriteCount)
// and as the database counts them for every opening (StoredWriteCount). Read twice, equal values
// mean that no opening wrote the table in between. The opening's own count is kept beside the
// stored one: it moves for this opening's writes whatever becomes of the library's settings.
struct TableWrites {
    uint64_t countedHere = 0;
    std::optional<std::string> countedInTheDatabase;

    bool operator==(const TableWrites&) const = default;
};

}  // namespace com::kurno::sync::store
