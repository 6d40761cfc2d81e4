#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/server/server_protocol.h"

namespace kurno::testing::server {

// One scripted misbehaviour of the server for one request.
struct Fault {
    enum class Kind {
        ErrorCode,       // the path's reply record carrying an error with this code; nothing is processed
        RawReply,        // exactly these bytes with this status (no JSON, malformed JSON, invalid UTF-8, ...)
        TruncatedReply,  // the request is processed, and its reply cut after keepBytes bytes
        EndlessHasMore,  // pull only: processed, but "has_more" is true and the offset does not move
        Delay,           // waits, then answers as usual (past the client's time-outs, it has gone)
        DropConnection,  // sends the status line and headers, then closes the connection mid-body
        ExtraItems,      // pull only: processed, and these items added after the page's own
        EmptyPages,      // pull only: these items (none by default), "has_more" true, and an offset the
                         // request did not send
    };

    Kind kind = Kind::ErrorCode;
    int status = 200;
    int code = 0;
    std::string name;
    std::string body;
    std::string contentType = "application/json";
    std::chrono::milliseconds delay{0};
    size_t keepBytes = 0;
    std::vector<WireItem> items;

    static Fault errorCode(int code, std::string name = "SCRIPTED_ERROR");
    static Fault httpStatus(int status, std::string text);
    static Fault rawReply(std::string bytes, int status = 200);
    static Fault truncatedReply(size_t keepBytes);
    static Fault endlessHasMore();
    static Fault delayed(std::chrono::milliseconds delay);
    static Fault dropConnection();
    static Fault extraItems(std::vector<WireItem> items);
    static Fault emptyPages();
    // Pages that never end, each with these items at an offset never pulled before.
    static Fault endlessPages(std::vector<WireItem> items);
};

// Which requests misbehave: per path and per call number (counting from 1 over every request to
// that path), or on every call. Thread-safe.
class FaultScript {
public:
    static constexpr int kEveryCall = 0;

    void add(std::string_view path, int callNumber, Fault fault);
    void clear();
    // Counts the call and answers the fault scripted for it, if any.
    std::optional<Fault> next(std::string_view path);
    int calls(std::string_view path) const;

private:
    struct Entry {
        int callNumber;
        Fault fault;
    };
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Entry>, std::less<>> faults_;
    std::map<std::string, int, std::less<>> calls_;
};

}  // namespace kurno::testing::server
