/*
 * Builds Faults through named factories that each set the kind and its fields, and keeps per path
 * a list of faults tied to call numbers. next() counts each call to a path and returns the first
 * entry matching that count or kEveryCall. One mutex guards both the scripted faults and the call
 * counters.
 */
#include "testing/server/fault_script.h"

namespace kurno::testing::server {

Fault Fault::errorCode(int code, std::string name) {
    Fault fault;
    fault.kind = Kind::ErrorCode;
    fault.code = code;
    fault.name = std::move(name);
    return fault;
}

Fault Fault::httpStatus(int status, std::string text) {
    // An HTTP error status is a raw reply whose body is the given text, served as plain text.
    Fault fault = rawReply(std::move(text), status);
    fault.contentType = "text/plain";
    return fault;
}

Fault Fault::rawReply(std::string bytes, int status) {
    Fault fault;
    fault.kind = Kind::RawReply;
    fault.status = status;
    fault.body = std::move(bytes);
    return fault;
}

Fault Fault::truncatedReply(size_t keepBytes) {
    Fault fault;
    fault.kind = Kind::TruncatedReply;
    fault.keepBytes = keepBytes;
    return fault;
}

Fault Fault::endlessHasMore() {
    Fault fault;
    fault.kind = Kind::EndlessHasMore;
    return fault;
}

Fault Fault::delayed(std::chrono::milliseconds delay) {
    Fault fault;
    fault.kind = Kind::Delay;
    fault.delay = delay;
    return fault;
}

Fault Fault::dropConnection() {
    Fault fault;
    fault.kind = Kind::DropConnection;
    return fault;
}

Fault Fault::extraItems(std::vector<WireItem> items) {
    Fault fault;
    fault.kind = Kind::ExtraItems;
    fault.items = std::move(items);
    return fault;
}

Fault Fault::emptyPages() {
    Fault fault;
    fault.kind = Kind::EmptyPages;
    return fault;
}

Fault Fault::endlessPages(std::vector<WireItem> items) {
    // Endless pages share the EmptyPages kind and differ only in carrying items.
    Fault fault = emptyPages();
    fault.items = std::move(items);
    return fault;
}

void FaultScript::add(std::string_view path, int callNumber, Fault fault) {
    std::lock_guard lock(mutex_);
    // Entries keep the order they were added in, which decides which wins when several match.
    faults_[std::string(path)].push_back({callNumber, std::move(fault)});
}

// Only the faults are dropped; call counts keep running, so later call numbers continue from the
// count reached so far.
void FaultScript::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<Fault> FaultScript::next(std::string_view path) {
    std::lock_guard lock(mutex_);
    auto counter = calls_.find(path);
    if (counter == calls_.end()) counter = calls_.emplace(std::string(path), 0).first;
    // Counts every call, scripted or not, starting at 1: the third request to a path is call 3.
    const int call = ++counter->second;
    const auto scripted = faults_.find(path);
    if (scripted == faults_.end()) return std::nullopt;
    for (const Entry& entry : scripted->second) {
        // The first match wins, so a kEveryCall entry added earlier shadows any later entry for a
        // specific call.
        if (entry.callNumber == kEveryCall || entry.callNumber == call) return entry.fault;
    }
    return std::nullopt;
}

int FaultScript::calls(std::string_view path) const {
    std::lock_guard lock(mutex_);
    const auto counter = calls_.find(path);
    // A path never requested reports 0 calls.
    return counter == calls_.end() ? 0 : counter->second;
}

}  // namespace kurno::testing::server
