#include "testing/server/sync_server.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <stdexcept>

#include <httplib.h>

namespace kurno::testing::server {
namespace {

constexpr std::string_view kPrefix = "/v1";
constexpr const char* kStateFile = "sync_server_state.json";
constexpr size_t kKeepAliveRequests = 1000000;

// Each of these paths gets one POST route, "/v1" followed by the path.
const std::string_view kPaths[] = {
    kPullPath,           kPushPath, kCheckEncryptionPath, kEnableEncryptionPath, kDisableEncryptionPath,
    kResetEncryptionPath};

// Status, body and content type are copied from the ServerState reply as they are.
void answer(httplib::Response& response, const ServerReply& reply) {
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType.c_str());
}

// The pull reply with "has_more" forced on and the offset left where the request had it.
std::string withEndlessHasMore(const std::string& reply, const std::string& requestBody) {
    // Error replies have no "has_more" and pass unchanged. Putting back the request's own offset
    // makes the client pull the same page again, and it is told there is more each time.
    auto page = nlohmann::ordered_json::parse(reply);
    if (!page.contains("has_more")) return reply;
    page["offset"] = nlohmann::ordered_json::parse(requestBody).at("offset");
    page["has_more"] = true;
    return page.dump();
}

// The pull reply with the items added after its page's own.
std::string withExtraItems(const std::string& reply, const std::vector<WireItem>& items) {
    auto page = nlohmann::ordered_json::parse(reply);
    // Replies without "response" pass unchanged. A "response" that is not an array is replaced by
    // an empty one before the items are added.
    if (!page.contains("response")) return reply;
    if (!page["response"].is_array()) page["response"] = nlohmann::ordered_json::array();
    for (const WireItem& item : items) {
        page["response"].push_back(nlohmann::ordered_json{{"uuid", item.uuid},
                                                          {"entity", item.entity},
                                                          {"payload", item.payload},
                                                          {"is_deleted", item.isDeleted}});
    }
    return page.dump();
}

// A page of the items that says there is more, at an offset one step past the request's: every
// such page leads to an offset never pulled before.
std::string endlessPageAfter(const std::string& requestBody, const std::vector<WireItem>& items) {
    // The offset grows by one "+" per page, so a pull from "g0p2" gets "g0p2+", and the next one
    // gets "g0p2++". ServerState never sees these pulls.
    const std::string offset = nlohmann::json::parse(requestBody).at("offset").get<std::string>();
    const auto page = nlohmann::ordered_json{
        {"response", nlohmann::ordered_json::array()},
        {"error", nullptr},
        {"offset", offset + "+"},
        {"has_more",
         true}}.dump();
    return withExtraItems(page, items);
}

}  // namespace

// A missing state file leaves the state empty. The page size is set again after loading, so the
// option's value is the one in force.
SyncServer::SyncServer(const SyncServerOptions& options) : options_(options), state_(options.pageSize) {
    // A client that gives up mid-reply must not take the process down with it.
    std::signal(SIGPIPE, SIG_IGN);
    if (!options_.dataDirectory.empty()) {
        std::ifstream saved(options_.dataDirectory / kStateFile);
        if (saved) state_.loadJson(nlohmann::json::parse(saved));
        state_.setPageSize(options_.pageSize);
    }
    // The certificate and key are read from their files here, and a server that cannot use them
    // throws.
    server_ = std::make_unique<httplib::SSLServer>(options_.certificateFile.c_str(),
                                                   options_.privateKeyFile.c_str());
    if (!server_->is_valid()) throw std::runtime_error("the sync server cannot use its certificate or key");
    // A client keeps one connection for all the requests of a sync run, however many pages it pulls.
    server_->set_keep_alive_max_count(kKeepAliveRequests);
    // A reply goes out in several writes (headers, then body); with Nagle's algorithm on, the last
    // one waits for the client's delayed acknowledgement, about 40 ms a request.
    server_->set_tcp_nodelay(true);
    for (const auto path : kPaths) {
        const std::string route = std::string(kPrefix) + std::string(path);
        // The route is captured by value, so each handler knows its full path without looking at
        // the request.
        server_->Post(route, [this, route](const httplib::Request& request, httplib::Response& response) {
            serve(route, request, response);
        });
    }
    // bind_to_any_port answers the chosen port or -1, and bind_to_port answers a bool, turned here
    // into the port or -1, so a single check covers both.
    port_ = options_.port == 0 ? server_->bind_to_any_port("127.0.0.1")
                               : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
    if (port_ <= 0) throw std::runtime_error("the sync server cannot bind its port");
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    // Polling until the server runs means a request sent as soon as the constructor returns finds
    // it listening.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

SyncServer::~SyncServer() {
    stop();
}

std::string SyncServer::baseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(kPrefix);
}

// stopping_ is set under the mutex before notifying, so a wait() or delay that checks it just
// before the notify still sees true. After the join the thread is no longer joinable, so a second
// call, such as the destructor after stop(), only signals again.
void SyncServer::stop() {
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (listener_.joinable()) {
        server_->stop();
        listener_.join();
    }
}

void SyncServer::wait() {
    std::unique_lock lock(stopMutex_);
    // The predicate makes wait() return at once when stop() has already run.
    stopSignal_.wait(lock, [this] { return stopping_; });
}

void SyncServer::serve(const std::string& route, const httplib::Request& request,
                       httplib::Response& response) {
    // Every request is journaled before faults are looked up, so faulted requests are recorded
    // too.
    journal_.record({request.method, request.path, request.get_header_value("Content-Type"), request.body,
                     request.remote_port});
    // Removing "/v1" gives the bare path that FaultScript and ServerState compare with kPullPath
    // and the others.
    const std::string path = route.substr(kPrefix.size());
    if (auto fault = faults_.next(path)) {
        applyFault(*fault, path, request, response);
        return;
    }
    answer(response, process(path, request));
}

ServerReply SyncServer::process(const std::string& path, const httplib::Request& request) {
    // The comparison is exact, so a Content-Type with a charset parameter gets 415.
    if (request.get_header_value("Content-Type") != "application/json") {
        return errorReply(path, 415, "UNSUPPORTED_MEDIA_TYPE");
    }
    ServerReply reply = state_.handle(path, request.body);
    // Pull and check only read, so only other successful calls rewrite the saved file.
    if (reply.status == 200 && path != kPullPath && path != kCheckEncryptionPath) persist();
    return reply;
}

void SyncServer::applyFault(const Fault& fault, const std::string& path, const httplib::Request& request,
                            httplib::Response& response) {
    switch (fault.kind) {
        case Fault::Kind::ErrorCode: {
            ServerReply reply = errorReply(path, fault.code, fault.name);
            // A code outside the HTTP error range goes out with status 200, so the error appears
            // only in the body.
            if (fault.code < 400 || fault.code > 599) reply.status = 200;
            answer(response, reply);
            return;
        }
        case Fault::Kind::RawReply:
            answer(response, ServerReply{fault.status, fault.body, fault.contentType});
            return;
        // The request is really processed, and any state change saved, before the reply is cut to
        // keepBytes.
        case Fault::Kind::TruncatedReply: {
            ServerReply reply = process(path, request);
            reply.body.resize(std::min(reply.body.size(), fault.keepBytes));
            answer(response, reply);
            return;
        }
        case Fault::Kind::EndlessHasMore: {
            ServerReply reply = process(path, request);
            if (reply.status == 200) reply.body = withEndlessHasMore(reply.body, request.body);
            answer(response, reply);
            return;
        }
        case Fault::Kind::ExtraItems: {
            ServerReply reply = process(path, request);
            if (reply.status == 200) reply.body = withExtraItems(reply.body, fault.items);
            answer(response, reply);
            return;
        }
        // ServerState is never called, so the log is neither read nor changed by these pages.
        case Fault::Kind::EmptyPages:
            answer(response, ServerReply{200, endlessPageAfter(request.body, fault.items)});
            return;
        // The wait ends early when stop() runs, and the request is then processed as usual.
        case Fault::Kind::Delay:
            sleepUnlessStopped(fault.delay);
            answer(response, process(path, request));
            return;
        case Fault::Kind::DropConnection:
            // Promise a body, send a piece of it, then give up: the client sees the connection drop.
            response.set_content_provider(1024, "application/json",
                                          [](size_t, size_t, httplib::DataSink& sink) {
                                              // Returning false after this 9-byte piece aborts the
                                              // reply well short of the 1024 bytes promised.
                                              sink.write("{\"error\":", 9);
                                              return false;
                                          });
            return;
    }
}

void SyncServer::sleepUnlessStopped(std::chrono::milliseconds delay) {
    std::unique_lock lock(stopMutex_);
    // Returns after the delay, or as soon as stopping_ is true.
    stopSignal_.wait_for(lock, delay, [this] { return stopping_; });
}

void SyncServer::persist() {
    if (options_.dataDirectory.empty()) return;
    // Handler threads can finish changes at the same time; the mutex keeps them from writing the
    // one temporary file together.
    std::lock_guard lock(persistMutex_);
    const auto target = options_.dataDirectory / kStateFile;
    const auto temporary = options_.dataDirectory / (std::string(kStateFile) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::trunc);
        // The inner scope closes the stream, flushing it, before the rename.
        out << state_.toJson().dump();
    }
    // Renaming within one directory replaces the target in a single step, so the file holds either
    // the old whole state or the new one.
    std::filesystem::rename(temporary, target);
}

}  // namespace kurno::testing::server
