#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace com::kurno::sync::store {

// How many writes went through one table's statements. Copies share the count: the query object
// the database hands out and every copy of it add to one count, whichever thread writes, so a
// reader can tell whether the table may have changed since it read it.
class WriteCount {
public:
    uint64_t value() const { return writes_->load(); }

    // Counted before the statement runs: a failed write counts too, which only makes a reader
    // read again.
    void note() const { writes_->fetch_add(1); }

private:
    std::shared_ptr<std::atomic<uint64_t>> writes_ = std::make_shared<std::atomic<uint64_t>>(0);
};

}  // namespace com::kurno::sync::store
