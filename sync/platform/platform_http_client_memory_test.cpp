// How much memory a reply takes while it arrives. This program replaces the global allocation
// functions and counts the heap of the thread that sends the request while it watches, so the
// server's threads, and libcurl's own buffers (C allocations), do not show up.

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

#include "sync/platform/platform_http_client.h"
#include "testing/hostile/hostile_https_server.h"
#include "testing/server/local_sync_server.h"

namespace {

thread_local bool watching = false;
thread_local size_t liveBytes = 0;
thread_local size_t peakBytes = 0;

void* counted(void* memory) {
    if (memory == nullptr) throw std::bad_alloc();
    if (watching) {
        liveBytes += malloc_usable_size(memory);
        peakBytes = std::max(peakBytes, liveBytes);
    }
    return memory;
}

void uncounted(void* memory) {
    if (watching && memory != nullptr) liveBytes -= std::min(liveBytes, malloc_usable_size(memory));
    std::free(memory);
}

}  // namespace

// Both forms, as a sanitizer's runtime supplies each of its own.
void* operator new(size_t size) {
    return counted(std::malloc(size == 0 ? 1 : size));
}

void* operator new[](size_t size) {
    return counted(std::malloc(size == 0 ? 1 : size));
}

// Memory from the operators new above is malloc's: GCC cannot see that where it inlines these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    uncounted(memory);
}

void operator delete(void* memory, size_t) noexcept {
    uncounted(memory);
}

void operator delete[](void* memory) noexcept {
    uncounted(memory);
}

void operator delete[](void* memory, size_t) noexcept {
    uncounted(memory);
}
#pragma GCC diagnostic pop

namespace {

using kurno::testing::server::LocalSyncServer;

// The most this thread's heap held at once while `work` ran, over what it held before.
template <class Work>
size_t peakHeapBytesOf(Work work) {
    liveBytes = 0;
    peakBytes = 0;
    watching = true;
    work();
    watching = false;
    return peakBytes;
}

// A reply that never announces its length (sent in chunks) is refused once it passes the cap,
// before it holds more than the cap and the one read that would pass it.
TEST(PlatformHttpClientMemoryTest, AReplyWithoutALengthIsRefusedHoldingNoMoreThanTheCapAndOneRead) {
    constexpr size_t kCap = size_t{1} << 20;
    kurno::testing::hostile::HostileHttpsServer server;
    server.flood(size_t{16} << 20, false);
    const auto client = server.client(LocalSyncServer::shortTimeouts(), kCap);
    std::optional<com::kurno::sync::util::http::HttpResponse> response;

    const size_t peak = peakHeapBytesOf([&] { response = client->post(server.url(), "{}"); });

    ASSERT_TRUE(response && response->error());
    EXPECT_EQ(response->error()->message(),
              "curl_easy_perform() failed: the reply is larger than 1048576 bytes");
    // The watch saw the reply arrive: most of the cap was held before the refusal.
    EXPECT_GT(peak, kCap / 2);
    EXPECT_LE(peak, kCap + CURL_MAX_WRITE_SIZE);
}

}  // namespace
