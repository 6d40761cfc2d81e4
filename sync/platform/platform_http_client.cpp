#include "sync/platform/platform_http_client.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>

#include "sync/data/model/text.h"
#include "sync/platform/reply_buffer.h"
#include "sync/platform/server_address.h"

namespace com::kurno::sync::platform {
namespace {

using util::http::HttpError;
using util::http::HttpResponse;
using util::http::HttpResponseBody;

const std::string kPlatformName = "linux";

// The reply as it arrives, up to a cap.
struct ReplyAccumulator {
    ReplyBuffer bytes;
    bool overflowed = false;
};

// libcurl delivers the body in chunks; they are decoded only once the transfer is complete, so
// that a character split across two chunks stays whole. A chunk past the cap ends the transfer.
size_t appendChunk(char* data, size_t size, size_t count, void* userData) {
    if (data == nullptr) return 0;
    const size_t length = size * count;
    if (length == 0) return 0;
    auto* accumulator = static_cast<ReplyAccumulator*>(userData);
    if (!accumulator->bytes.append(data, length)) {
        accumulator->overflowed = true;
        return 0;
    }
    return length;
}

// A valid body, the usual one, becomes the reply's text as it is, without a second copy.
std::string decodedBody(std::string bytes) {
    if (util::isValidUtf8(bytes)) return bytes;
    return util::sanitizeUtf8(bytes);
}

// Pairs libcurl's global initialisation with its clean-up around one request, on every path out.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_ALL); }
    ~CurlGlobal() { curl_global_cleanup(); }
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
};

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct HeaderListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

HttpResponse failure(const std::string& message) {
    return HttpResponse(std::nullopt, HttpError(-1, message));
}

}  // namespace

// The handle that a thread's kept connection lives in, while that thread holds it.
struct PlatformHttpClient::ConnectionSlot {
    std::mutex mutex;
    std::thread::id owner;
    int depth = 0;
    CURL* handle = nullptr;

    // The kept handle when the calling thread holds the slot, reset to no options; null otherwise.
    CURL* handleForThisThread() {
        const std::lock_guard lock(mutex);
        if (depth == 0 || owner != std::this_thread::get_id()) return nullptr;
        if (handle == nullptr) {
            curl_global_init(CURL_GLOBAL_ALL);
            handle = curl_easy_init();
            if (handle == nullptr) curl_global_cleanup();
        } else {
            // Keeps the handle's open connection and TLS session for the next request.
            curl_easy_reset(handle);
        }
        return handle;
    }
};

PlatformHttpClient::KeptConnection::~KeptConnection() {
    if (!slot_) return;
    const std::lock_guard lock(slot_->mutex);
    if (--slot_->depth > 0) return;
    slot_->owner = {};
    if (slot_->handle != nullptr) {
        curl_easy_cleanup(slot_->handle);
        slot_->handle = nullptr;
        curl_global_cleanup();
    }
}

PlatformHttpClient::KeptConnection PlatformHttpClient::keepConnection() const {
    const std::lock_guard lock(slot_->mutex);
    if (slot_->depth > 0 && slot_->owner != std::this_thread::get_id()) return KeptConnection(nullptr);
    slot_->owner = std::this_thread::get_id();
    ++slot_->depth;
    return KeptConnection(slot_);
}

PlatformHttpClient::PlatformHttpClient() : PlatformHttpClient(configuredCaBundle(), HttpTimeouts{}) {}

PlatformHttpClient::PlatformHttpClient(std::string caBundle, HttpTimeouts timeouts, size_t maxReplyBytes)
    : caBundle_(std::move(caBundle)),
      timeouts_(timeouts),
      maxReplyBytes_(maxReplyBytes),
      slot_(std::make_shared<ConnectionSlot>()) {}

const std::string& PlatformHttpClient::platformName() const {
    return kPlatformName;
}

HttpResponse PlatformHttpClient::post(const std::string& url, const std::string& body) const {
    return perform(url, &body);
}

HttpResponse PlatformHttpClient::get(const std::string& url) const {
    return perform(url, nullptr);
}

HttpResponse PlatformHttpClient::perform(const std::string& url, const std::string* body) const {
    ReplyAccumulator accumulator{ReplyBuffer(maxReplyBytes_)};
    const CurlGlobal global;
    CURL* const kept = slot_->handleForThisThread();
    const std::unique_ptr<CURL, EasyCleanup> ownHandle(kept != nullptr ? nullptr : curl_easy_init());
    CURL* curl = kept != nullptr ? kept : ownHandle.get();
    if (curl == nullptr) return failure("Failed to init curl");
    std::unique_ptr<curl_slist, HeaderListFree> headers;

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (body != nullptr) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl reads the body in place: it stays alive and unmoved until the handle is gone.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &accumulator);
    if (body != nullptr) {
        headers.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    }
    // The server is always verified; a test's own CA bundle replaces the system store.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle_.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle_.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, timeouts_.lowSpeedLimitBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts_.lowSpeedTime.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.total.count()));
    // Refuses a reply that announces its oversize before a byte of it arrives; the write
    // callback catches the ones that do not announce it.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxReplyBytes_));

    const CURLcode result = curl_easy_perform(curl);
    if (accumulator.overflowed || result == CURLE_FILESIZE_EXCEEDED) {
        return failure("curl_easy_perform() failed: the reply is larger than " +
                       std::to_string(maxReplyBytes_) + " bytes");
    }
    if (result != CURLE_OK) {
        const char* reason = curl_easy_strerror(result);
        return failure("curl_easy_perform() failed: " +
                       util::sanitizeUtf8(reason != nullptr ? reason : "null"));
    }
    return HttpResponse(HttpResponseBody(decodedBody(accumulator.bytes.take())), std::nullopt);
}

}  // namespace com::kurno::sync::platform
