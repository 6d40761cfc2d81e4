#include "sync/store/sql/gathering_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "sync/store/sql/sql_exception.h"

namespace com::kurno::sync::store::sql {

namespace {

// Large enough that a commit of a few hundred pages goes out in a handful of writes, small
// enough to stay a minor part of a connection's memory.
constexpr size_t kGatherCapacity = 64 * 1024;

}  // namespace

// Named outside the unnamed namespace: the state, which has linkage, points at one.
struct GatheringFile;

struct GatheringVfs::State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* system = nullptr;
    std::string name;
    // The one file whose appended bytes are held, if any.
    GatheringFile* holder = nullptr;
    // A failure of held bytes that no call has answered yet.
    int unreportedError = SQLITE_OK;
};

using State = GatheringVfs::State;

// SQLite allocates vfs.szOsFile bytes a file: this, followed by the system's own file.
struct GatheringFile {
    sqlite3_file base;
    sqlite3_file* system;
    State* state;
    bool gathers;  // a write-ahead log
    std::vector<char> held;
    sqlite3_int64 heldFrom;
};

namespace {

GatheringFile& fileOf(sqlite3_file* file) {
    return *reinterpret_cast<GatheringFile*>(file);
}

State& stateOf(sqlite3_vfs* vfs) {
    return *static_cast<State*>(vfs->pAppData);
}

// Before any call but an adjacent append, whether the call can answer a failure or not.
void writeHeld(State& state) {
    GatheringFile* holder = state.holder;
    if (holder == nullptr) return;
    state.holder = nullptr;
    const int resultCode = holder->system->pMethods->xWrite(
        holder->system, holder->held.data(), static_cast<int>(holder->held.size()), holder->heldFrom);
    holder->held.clear();
    if (resultCode != SQLITE_OK && state.unreportedError == SQLITE_OK) state.unreportedError = resultCode;
}

// The same for a call that can answer one: a failure of held bytes not yet reported is its result.
int settle(GatheringFile& file) {
    State& state = *file.state;
    writeHeld(state);
    const int resultCode = state.unreportedError;
    state.unreportedError = SQLITE_OK;
    return resultCode;
}

const sqlite3_io_methods& systemMethods(GatheringFile& file) {
    return *file.system->pMethods;
}

int gatheringClose(sqlite3_file* file) {
    auto& self = fileOf(file);
    const int settled = settle(self);
    const int closed = systemMethods(self).xClose(self.system);
    std::destroy_at(&self.held);
    return settled != SQLITE_OK ? settled : closed;
}

// Most calls only forward: after a failure of held bytes not yet reported, which is their result...
template <auto Method, class... Args>
int settledThen(sqlite3_file* file, Args... args) {
    auto& self = fileOf(file);
    if (const int settled = settle(self); settled != SQLITE_OK) return settled;
    return (systemMethods(self).*Method)(self.system, args...);
}

// ...or, for a call that cannot answer one, once held bytes are written.
template <auto Method, class... Args>
auto writtenThen(sqlite3_file* file, Args... args) {
    auto& self = fileOf(file);
    writeHeld(*self.state);
    return (systemMethods(self).*Method)(self.system, args...);
}

bool appendsToHeld(const GatheringFile& file, int amount, sqlite3_int64 offset) {
    return file.state->holder == &file &&
           offset == file.heldFrom + static_cast<sqlite3_int64>(file.held.size()) &&
           file.held.size() + static_cast<size_t>(amount) <= kGatherCapacity;
}

int gatheringWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    auto& self = fileOf(file);
    const auto* bytes = static_cast<const char*>(data);
    if (self.gathers && appendsToHeld(self, amount, offset)) {
        self.held.insert(self.held.end(), bytes, bytes + amount);
        return SQLITE_OK;
    }
    if (const int settled = settle(self); settled != SQLITE_OK) return settled;
    if (!self.gathers || static_cast<size_t>(amount) > kGatherCapacity) {
        return systemMethods(self).xWrite(self.system, data, amount, offset);
    }
    self.held.reserve(kGatherCapacity);
    self.held.assign(bytes, bytes + amount);
    self.heldFrom = offset;
    self.state->holder = &self;
    return SQLITE_OK;
}

// Taking a lock settles held bytes; an unlock, as xUnlock, always goes through.
int gatheringShmLock(sqlite3_file* file, int offset, int count, int flags) {
    auto& self = fileOf(file);
    if ((flags & SQLITE_SHM_UNLOCK) != 0) {
        writeHeld(*self.state);
    } else if (const int settled = settle(self); settled != SQLITE_OK) {
        return settled;
    }
    return systemMethods(self).xShmLock(self.system, offset, count, flags);
}

// One table per version, so that a file offers no more than the system's file does. An unlock
// always goes through (SQLite does not retry one); a failure waits for the next call. The shared
// index's barrier comes before a commit's header goes into it: past it, other connections may
// read the frames just appended, so held bytes are written first.
constexpr sqlite3_io_methods methodsOfVersion(int version) {
    return {version,
            gatheringClose,
            settledThen<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
            gatheringWrite,
            settledThen<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
            settledThen<&sqlite3_io_methods::xSync, int>,
            settledThen<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
            settledThen<&sqlite3_io_methods::xLock, int>,
            writtenThen<&sqlite3_io_methods::xUnlock, int>,
            settledThen<&sqlite3_io_methods::xCheckReservedLock, int*>,
            settledThen<&sqlite3_io_methods::xFileControl, int, void*>,
            writtenThen<&sqlite3_io_methods::xSectorSize>,
            writtenThen<&sqlite3_io_methods::xDeviceCharacteristics>,
            settledThen<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
            gatheringShmLock,
            writtenThen<&sqlite3_io_methods::xShmBarrier>,
            writtenThen<&sqlite3_io_methods::xShmUnmap, int>,
            settledThen<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>,
            writtenThen<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>};
}
constexpr sqlite3_io_methods kMethods[] = {methodsOfVersion(1), methodsOfVersion(2), methodsOfVersion(3)};

int gatheringOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* openedFlags) {
    State& state = stateOf(vfs);
    writeHeld(state);
    auto* self = reinterpret_cast<GatheringFile*>(file);
    self->base.pMethods = nullptr;
    self->system = reinterpret_cast<sqlite3_file*>(self + 1);
    self->system->pMethods = nullptr;
    const int resultCode = state.system->xOpen(state.system, name, self->system, flags, openedFlags);
    // SQLite closes a file whose methods are set even when its open failed.
    if (self->system->pMethods == nullptr) return resultCode;
    self->state = &state;
    self->gathers = (flags & SQLITE_OPEN_WAL) != 0;
    std::construct_at(&self->held);
    self->heldFrom = 0;
    const int version = std::clamp(self->system->pMethods->iVersion, 1, 3);
    self->base.pMethods = &kMethods[version - 1];
    return resultCode;
}

int gatheringDelete(sqlite3_vfs* vfs, const char* name, int syncDirectory) {
    State& state = stateOf(vfs);
    writeHeld(state);
    return state.system->xDelete(state.system, name, syncDirectory);
}

int gatheringAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    State& state = stateOf(vfs);
    writeHeld(state);
    return state.system->xAccess(state.system, name, flags, result);
}

int gatheringFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    State& state = stateOf(vfs);
    return state.system->xFullPathname(state.system, name, size, out);
}

void* gatheringDlOpen(sqlite3_vfs* vfs, const char* name) {
    State& state = stateOf(vfs);
    return state.system->xDlOpen(state.system, name);
}

void gatheringDlError(sqlite3_vfs* vfs, int size, char* message) {
    State& state = stateOf(vfs);
    state.system->xDlError(state.system, size, message);
}

void (*gatheringDlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
    State& state = stateOf(vfs);
    return state.system->xDlSym(state.system, library, symbol);
}

void gatheringDlClose(sqlite3_vfs* vfs, void* library) {
    State& state = stateOf(vfs);
    state.system->xDlClose(state.system, library);
}

int gatheringRandomness(sqlite3_vfs* vfs, int size, char* out) {
    State& state = stateOf(vfs);
    return state.system->xRandomness(state.system, size, out);
}

int gatheringSleep(sqlite3_vfs* vfs, int microseconds) {
    State& state = stateOf(vfs);
    return state.system->xSleep(state.system, microseconds);
}

int gatheringCurrentTime(sqlite3_vfs* vfs, double* now) {
    State& state = stateOf(vfs);
    return state.system->xCurrentTime(state.system, now);
}

int gatheringGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    State& state = stateOf(vfs);
    return state.system->xGetLastError(state.system, size, out);
}

int gatheringCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    State& state = stateOf(vfs);
    return state.system->xCurrentTimeInt64(state.system, now);
}

int gatheringSetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
    State& state = stateOf(vfs);
    return state.system->xSetSystemCall(state.system, name, call);
}

sqlite3_syscall_ptr gatheringGetSystemCall(sqlite3_vfs* vfs, const char* name) {
    State& state = stateOf(vfs);
    return state.system->xGetSystemCall(state.system, name);
}

const char* gatheringNextSystemCall(sqlite3_vfs* vfs, const char* name) {
    State& state = stateOf(vfs);
    return state.system->xNextSystemCall(state.system, name);
}

std::string nextName() {
    static std::atomic<unsigned long> registered{0};
    return "kurno-gathering-" + std::to_string(registered.fetch_add(1));
}

}  // namespace

GatheringVfs::GatheringVfs() : state_(std::make_unique<State>()) {
    if (sqlite3_initialize() != SQLITE_OK) throw SqlException("Could not initialise SQLite");
    State& state = *state_;
    state.system = sqlite3_vfs_find(nullptr);
    if (state.system == nullptr) throw SqlException("SQLite has no file system");
    state.name = nextName();
    sqlite3_vfs& vfs = state.vfs;
    vfs.iVersion = std::min(state.system->iVersion, 3);
    vfs.szOsFile = static_cast<int>(sizeof(GatheringFile)) + state.system->szOsFile;
    vfs.mxPathname = state.system->mxPathname;
    vfs.zName = state.name.c_str();
    vfs.pAppData = &state;
    vfs.xOpen = gatheringOpen;
    vfs.xDelete = gatheringDelete;
    vfs.xAccess = gatheringAccess;
    vfs.xFullPathname = gatheringFullPathname;
    vfs.xDlOpen = gatheringDlOpen;
    vfs.xDlError = gatheringDlError;
    vfs.xDlSym = gatheringDlSym;
    vfs.xDlClose = gatheringDlClose;
    vfs.xRandomness = gatheringRandomness;
    vfs.xSleep = gatheringSleep;
    vfs.xCurrentTime = gatheringCurrentTime;
    vfs.xGetLastError = gatheringGetLastError;
    vfs.xCurrentTimeInt64 = gatheringCurrentTimeInt64;
    vfs.xSetSystemCall = gatheringSetSystemCall;
    vfs.xGetSystemCall = gatheringGetSystemCall;
    vfs.xNextSystemCall = gatheringNextSystemCall;
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) throw SqlException("Could not register the file system");
}

GatheringVfs::~GatheringVfs() {
    sqlite3_vfs_unregister(&state_->vfs);
}

const char* GatheringVfs::name() const {
    return state_->name.c_str();
}

}  // namespace com::kurno::sync::store::sql
