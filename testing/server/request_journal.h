#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kurno::testing::server {

// One request exactly as the server received it.
struct JournalEntry {
    std::string method;
    std::string path;  // as requested, "/v1" prefix included
    std::string contentType;
    std::string body;
    int remotePort = -1;  // the client's end of the connection: requests over one connection share it
};

// Every request the server received, in arrival order. Thread-safe.
class RequestJournal {
public:
    void record(JournalEntry entry);
    void clear();
    // Large benchmarks turn it off so that it does not hold every body.
    void setEnabled(bool enabled);

    std::vector<JournalEntry> entries() const;
    // The bodies of the requests whose path ends with pathSuffix, in order.
    std::vector<std::string> bodies(std::string_view pathSuffix) const;
    // Everything received, every body concatenated: for scans of what left the client.
    std::string allText() const;

private:
    mutable std::mutex mutex_;
    bool enabled_ = true;
    std::vector<JournalEntry> entries_;
};

}  // namespace kurno::testing::server
