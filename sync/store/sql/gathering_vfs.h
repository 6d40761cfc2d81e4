#pragma once

#include <memory>
#include <string>

namespace com::kurno::sync::store::sql {

// The file system one connection opens its files through: SQLite's own, except that the frames
// a transaction appends to the write-ahead log reach the file in a few large writes rather than
// two small writes a page (each frame's header, then its page), which in a large import costs
// more than the pages' encryption. Appended bytes are held only while nothing but the next
// adjacent append of the same file follows: any other call on any file of the connection (the
// commit's sync, a read, a lock, the shared-memory index that makes a commit visible, a close)
// writes them first, so every reader, every checkpoint and every later step finds the files as
// if each write had gone straight through. A write that fails when held bytes go out is reported
// by that call, or (where the call has no result) by the log file's next call.
// Registered under its own name for as long as it lives; it must outlive its connection.
class GatheringVfs final {
public:
    GatheringVfs();
    ~GatheringVfs();
    GatheringVfs(const GatheringVfs&) = delete;
    GatheringVfs& operator=(const GatheringVfs&) = delete;

    // The name to open the connection with.
    const char* name() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace com::kurno::sync::store::sql
