/*
 * Keeps the requests the server passes to record under one mutex, and gives tests copies of them:
 * the whole list, the bodies whose path ends with a suffix, or all methods, paths and bodies as
 * one text.
 */
#include "testing/server/request_journal.h"

namespace kurno::testing::server {

void RequestJournal::record(JournalEntry entry) {
    std::lock_guard lock(mutex_);
    // While disabled, entries are discarded rather than held back, and entries kept earlier stay
    // until clear.
    if (enabled_) entries_.push_back(std::move(entry));
}

void RequestJournal::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void RequestJournal::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

std::vector<JournalEntry> RequestJournal::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> RequestJournal::bodies(std::string_view pathSuffix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    for (const JournalEntry& entry : entries_) {
        // A suffix match lets callers pass a protocol path such as kPullPath without its "/v1"
        // prefix.
        if (std::string_view(entry.path).ends_with(pathSuffix)) found.push_back(entry.body);
    }
    return found;
}

std::string RequestJournal::allText() const {
    std::lock_guard lock(mutex_);
    std::string text;
    for (const JournalEntry& entry : entries_) {
        text += entry.method + " " + entry.path + "\n" + entry.body + "\n";
    }
    return text;
}

}  // namespace kurno::testing::server
