#pragma once

#include <memory>
#include <string>

#include "sync/data/http/http_response.h"
#include "sync/data/model/object.h"
#include "sync/platform/http_timeouts.h"

namespace com::kurno::sync::platform {

// Every request to the sync server: an HTTPS POST of a JSON text (or a GET, for hosts) over
// libcurl's easy interface, synchronously on the calling thread. A completed transfer yields
// its body whatever the HTTP status; a failed one an HttpError with code -1. Peer and host
// verification stay on; the CA bundle is the build-time one unless a test gives its own. Every
// request is bounded in time (HttpTimeouts) and in the size of its reply.
class PlatformHttpClient : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.platform.PlatformHttpClient", util::Object)

    // The build-time CA bundle (empty: the system store), the default time-outs and reply cap.
    PlatformHttpClient();
    PlatformHttpClient(std::string caBundle, HttpTimeouts timeouts,
                       size_t maxReplyBytes = kDefaultMaxReplyBytes);

    // Sent as "os" in every request body.
    const std::string& platformName() const;

    util::http::HttpResponse post(const std::string& url, const std::string& body) const;
    util::http::HttpResponse get(const std::string& url) const;

    struct ConnectionSlot;

    // While one is alive, the requests of the thread that made it share one libcurl handle, and
    // so one kept-alive connection and one TLS handshake; the connection closes when it ends.
    // Requests of other threads, and those of a thread that made one while another thread held
    // the connection, each get a connection of their own as before. Nests on one thread.
    class KeptConnection {
    public:
        KeptConnection(const KeptConnection&) = delete;
        KeptConnection& operator=(const KeptConnection&) = delete;
        ~KeptConnection();

    private:
        friend class PlatformHttpClient;
        explicit KeptConnection(std::shared_ptr<ConnectionSlot> slot) : slot_(std::move(slot)) {}

        std::shared_ptr<ConnectionSlot> slot_;  // null: this one keeps nothing
    };

    [[nodiscard]] KeptConnection keepConnection() const;

private:
    util::http::HttpResponse perform(const std::string& url, const std::string* body) const;

    std::string caBundle_;
    HttpTimeouts timeouts_;
    size_t maxReplyBytes_;
    std::shared_ptr<ConnectionSlot> slot_;
};

}  // namespace com::kurno::sync::platform
