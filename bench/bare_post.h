#pragma once

#include <curl/curl.h>

#include <stdexcept>
#include <string>

// The floors' transport: JSON bodies POSTed by plain libcurl, nothing of the library in between.
namespace kurno::bench {

inline size_t appendReply(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// POSTs over one libcurl handle, so that every request after the first reuses its kept-alive
// connection: one TLS handshake for all of them.
class BarePoster {
public:
    BarePoster()
        : curl_(curl_easy_init()), headers_(curl_slist_append(nullptr, "Content-Type: application/json")) {}
    ~BarePoster() {
        curl_slist_free_all(headers_);
        curl_easy_cleanup(curl_);
    }
    BarePoster(const BarePoster&) = delete;
    BarePoster& operator=(const BarePoster&) = delete;

    // Answers the reply's body; throws when the request did not complete.
    std::string post(const std::string& url, const std::string& caFile, const std::string& body) {
        std::string reply;
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &appendReply);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply);
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(curl_, CURLOPT_CAINFO, caFile.c_str());
        if (curl_easy_perform(curl_) != CURLE_OK) throw std::runtime_error("floor request failed");
        return reply;
    }

private:
    CURL* curl_;
    curl_slist* headers_;
};

// One request on a connection of its own.
inline std::string barePost(const std::string& url, const std::string& caFile, const std::string& body) {
    return BarePoster().post(url, caFile, body);
}

}  // namespace kurno::bench
