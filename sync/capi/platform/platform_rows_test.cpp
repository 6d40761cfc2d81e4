/*
 * Tests the platform rows of the C table: the endpoint address, the cipher bridge built from host
 * function pointers, the per-thread clock and the HTTP client. Each test calls the entries as a
 * host would, wraps returned handles in Owned so they are released, and reads strings through
 * take, which gives "<NULL>" for an absent result. ScopedLogger captures the library's log lines,
 * so a call that fails without aborting can be checked by its count of ERROR or WARNING events.
 * The cipher tests count every host call through global atomics that SetUp resets, and TearDown
 * checks that the test cipher holds no result still unreleased.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "libkurnosync_api.h"
#include "sync/capi/frame/box_object.h"
#include "sync/capi/frame/handle.h"
#include "sync/capi/made_handles_test_support.h"
#include "sync/capi/table_test_support.h"
#include "sync/client/log_level.h"
#include "sync/platform/endpoint_url_provider.h"
#include "testing/cipher/test_cipher.h"
#include "testing/host/scoped_logger.h"
#include "testing/server/local_sync_server.h"

// The endpoint, the cipher bridge, the clock and the HTTP client, called through the table.
namespace com::kurno::sync::capi {
namespace {
// Named, so that a unity build can put this file beside the other tests of the table.
namespace platform_rows {

using namespace test_support;
using client::LogLevel;
using ::kurno::testing::ScopedLogger;

// Returned by reference, so every test reads the same rows of the platform package.
const auto& kPlatform() {
    return api().root.com.kurno.sync.platform;
}

// ---- endpoint

TEST(EndpointRows, TheBuiltInAddressIsAnHttpsBaseUrlEndingInV1) {
    const auto& rows = kData().api;
    // The base URL is a top-level row and needs no receiver.
    const std::string baseUrl = take(rows.get_BASE_URL());
    EXPECT_TRUE(baseUrl.starts_with("https://")) << baseUrl;
    EXPECT_TRUE(baseUrl.ends_with("/v1")) << baseUrl;
    // Both the class member and the interface member, called on a default provider, must answer
    // that same text.
    const Owned builtIn(rows.EndpointUrlProviderImpl.create());
    EXPECT_EQ(take(rows.EndpointUrlProviderImpl.getEndpointUrl({builtIn.ref()})), baseUrl);
    EXPECT_EQ(take(rows.EndpointUrlProvider.getEndpointUrl({builtIn.ref()})), baseUrl);
}

// The interface's member asks the object; the built-in class's own member answers the built-in
// address whatever its object was given.
TEST(EndpointRows, TheInterfaceMemberAsksTheObjectAndTheClassMemberAnswersTheBuiltInAddress) {
    const auto& rows = kData().api;
    // Any address other than the built-in one serves; nothing is fetched from it.
    const std::string other = "https://127.0.0.1:9/v1";
    const Owned provider(newHandle(std::make_shared<const data::api::EndpointUrlProviderImpl>(other)));
    EXPECT_EQ(take(rows.EndpointUrlProvider.getEndpointUrl({provider.ref()})), other);
    // The class member ignores the object's address, so this side compares with the built-in URL
    // and not with other.
    EXPECT_EQ(take(rows.EndpointUrlProviderImpl.getEndpointUrl({provider.ref()})), take(rows.get_BASE_URL()));
}

// ---- cipher bridge

std::atomic<int> readerCalls{0};
std::atomic<int> releaserCalls{0};

// Wraps the test cipher's reader so each read of a host result is counted.
const char* countedRead(void* result) {
    ++readerCalls;
    return kurno_test_cipher_read_string(result);
}

// Counts each release before handing the result back, so a test can check that every result goes
// back exactly once.
void countedRelease(void* result) {
    ++releaserCalls;
    kurno_test_cipher_free_string(result);
}

// The eight pointers of create_2, each of which a case may leave out.
struct CipherPointers {
    // Each pointer defaults to a working test-cipher function, so a case only has to null the one
    // it tests.
    void* encrypt = cFunction(&kurno_test_cipher_encrypt);
    void* encryptUd;
    void* decrypt = cFunction(&kurno_test_cipher_decrypt);
    void* decryptUd;
    void* generatePublicKey = cFunction(&kurno_test_cipher_generate_public_key);
    void* generatePublicKeyUd;
    void* read = cFunction(&countedRead);
    void* release = cFunction(&countedRelease);

    // The three user-data pointers all point to the fixture's context, which counts the host's
    // calls; the context is only pointed to, so it has to outlive any bridge made from these
    // pointers.
    explicit CipherPointers(::kurno::testing::cipher::TestCipherContext& context)
        : encryptUd(&context), decryptUd(&context), generatePublicKeyUd(&context) {}

    // Passes the eight pointers in create_2's parameter order; the Owned result releases the
    // bridge when it goes out of scope.
    Owned make() const {
        return Owned(kPlatform().PlatformEncrypter.create_2(
            encrypt, encryptUd, decrypt, decryptUd, generatePublicKey, generatePublicKeyUd, read, release));
    }
};

class PlatformEncrypterRows : public ::testing::Test {
protected:
    // The counters are globals shared by every test, so each test starts them at zero.
    void SetUp() override {
        readerCalls = 0;
        releaserCalls = 0;
    }
    // Every host result must be released by the end of the test, whichever path the operation
    // took.
    void TearDown() override { EXPECT_EQ(::kurno::testing::cipher::liveResults(), 0); }

    // Sums the three cipher entry points that the context counts; reads and releases are counted
    // apart.
    int hostCipherCalls() const {
        return context.encryptCalls + context.decryptCalls + context.generatePublicKeyCalls;
    }

    ::kurno::testing::cipher::TestCipherContext context;
};

TEST_F(PlatformEncrypterRows, TheConstructorWithoutHostFunctionsFailsAndTheProcessGoesOn) {
    ScopedLogger logs;
    const Owned encrypter(kPlatform().PlatformEncrypter.create());
    EXPECT_EQ(encrypter.ref(), nullptr);
    // Counting the events makes a second log line for the same failure fail the test.
    ASSERT_EQ(logs.recorder().events().size(), 1U);
    EXPECT_EQ(logs.recorder().events()[0].level, LogLevel::ERROR);
    EXPECT_NE(logs.recorder().events()[0].message.find("This constructor is not supported"),
              std::string::npos);
}

TEST_F(PlatformEncrypterRows, ATextRoundTripsAndEveryResultIsReadAndReleasedOnce) {
    const Owned encrypter = CipherPointers(context).make();
    const libkurnosync_kref_com_kurno_sync_platform_PlatformEncrypter self{encrypter.ref()};
    const auto& rows = kPlatform().PlatformEncrypter;
    // The public key is derived from the private words, then passed to both encrypt and decrypt.
    const std::string publicKey = take(rows.generatePublicKey(self, "private words"));
    // Non-ASCII text with a four-byte UTF-8 character checks that the bytes cross the host
    // boundary unchanged in both directions.
    const std::string text = "pässwörd 😀";
    const std::string sealed = take(rows.encrypt(self, text.c_str(), "private words", publicKey.c_str()));
    EXPECT_NE(sealed, text);
    EXPECT_EQ(take(rows.decrypt(self, sealed.c_str(), "private words", publicKey.c_str())), text);
    // Three operations make three host calls, and each of the three results is read once and
    // released once.
    EXPECT_EQ(hostCipherCalls(), 3);
    EXPECT_EQ(readerCalls, 3);
    EXPECT_EQ(releaserCalls, 3);
}

// A result whose text the reader cannot give still goes back to the host, once.
TEST_F(PlatformEncrypterRows, AResultWithoutTextFailsTheOperationAndIsStillReleasedOnce) {
    const Owned encrypter = CipherPointers(context).make();
    const libkurnosync_kref_com_kurno_sync_platform_PlatformEncrypter self{encrypter.ref()};
    const std::string publicKey =
        take(kPlatform().PlatformEncrypter.generatePublicKey(self, "private words"));
    // The logger starts after key generation, so only the decrypt failure is counted.
    ScopedLogger logs;
    EXPECT_EQ(
        take(kPlatform().PlatformEncrypter.decrypt(self, "not sealed", "private words", publicKey.c_str())),
        "<NULL>");
    // Two results in all, the key and the failed decrypt, each read once and released once.
    EXPECT_EQ(readerCalls, 2);
    EXPECT_EQ(releaserCalls, 2);
    ASSERT_EQ(logs.recorder().events().size(), 1U);
    EXPECT_NE(logs.recorder().events()[0].message.find("decrypt"), std::string::npos);
}

// Nothing is checked when the bridge is made; an operation that needs a missing pointer fails
// naming it, before the host is called, so no result is left unreleased in the host's hands.
TEST_F(PlatformEncrypterRows, AMissingPointerFailsItsOperationNamingItBeforeTheHostIsCalled) {
    using Rows = decltype(kPlatform().PlatformEncrypter);
    using Self = libkurnosync_kref_com_kurno_sync_platform_PlatformEncrypter;
    // The dummy arguments never reach the host, because the missing pointer is checked first.
    const auto encrypt = [](const Rows& rows, Self self) { return rows.encrypt(self, "t", "k", "p"); };
    const auto decrypt = [](const Rows& rows, Self self) { return rows.decrypt(self, "t", "k", "p"); };
    const auto generate = [](const Rows& rows, Self self) { return rows.generatePublicKey(self, "k"); };
    // A pointer-to-member lets each case null exactly one field of a fresh CipherPointers.
    struct Case {
        const char* field;
        void* CipherPointers::*pointer;
        std::function<const char*(const Rows&, Self)> operation;
    };
    // Each nulled field is paired with an operation that needs it; the read and release pointers
    // take part in every operation, so any operation shows them.
    const Case cases[] = {
        {"encryptCImpl", &CipherPointers::encrypt, encrypt},
        {"encryptCImplUd", &CipherPointers::encryptUd, encrypt},
        {"decryptCImplUd", &CipherPointers::decryptUd, decrypt},
        {"generatePublicKeyCImpl", &CipherPointers::generatePublicKey, generate},
        {"readStringCImpl", &CipherPointers::read, encrypt},
        {"freeStringCImpl", &CipherPointers::release, generate},
    };
    for (const auto& [field, pointer, operation] : cases) {
        CipherPointers pointers(context);
        // Only this field is nulled; the other seven keep their working defaults.
        pointers.*pointer = nullptr;
        const Owned encrypter = pointers.make();
        // Creation still succeeds, because pointers are checked only when used.
        ASSERT_NE(encrypter.ref(), nullptr) << field;
        ScopedLogger logs;
        EXPECT_EQ(take(operation(kPlatform().PlatformEncrypter, Self{encrypter.ref()})), "<NULL>") << field;
        ASSERT_EQ(logs.recorder().events().size(), 1U) << field;
        const std::string& line = logs.recorder().events()[0].message;
        // The field is named as the C parameter is, e.g. "Property encryptCImpl is not set".
        EXPECT_NE(line.find("Property " + std::string(field) + " is not set"), std::string::npos) << line;
    }
    // Zero across all six cases shows that no case reached the host.
    EXPECT_EQ(hostCipherCalls(), 0);
    EXPECT_EQ(readerCalls, 0);
    EXPECT_EQ(releaserCalls, 0);
}

// ---- clock

constexpr const char* kLowPrecision = "Low precision time source is used!";

using Clock = libkurnosync_kref_com_kurno_sync_platform_Time;

struct ClockReading {
    // Starting at -1 and false means a thread that never ran leaves values the assertions reject.
    int64_t millis = -1;
    bool warned = false;
};

// The thread's own clock, read through the table on a thread of its own.
ClockReading readFreshThreadsClock() {
    ClockReading reading;
    // Joined before returning, so capturing reading by reference is sound; a new thread gets a
    // clock no other test has given a source.
    std::thread([&reading] {
        // Made inside the thread before the clock, so the warning from the reading falls within
        // its scope.
        ScopedLogger logs;
        const Owned clock(kPlatform().Time._instance());
        reading.millis = kPlatform().Time.getCurrentUtcTimeMillis(clock.as<Clock>());
        reading.warned = logs.recorder().saw(LogLevel::WARNING, kLowPrecision);
    }).join();
    return reading;
}

// Wraps a constant in a zero-argument function returning a boxed long, the form the clock takes as
// a time source.
void* constantSource(int64_t millis) {
    return function0([millis] { return std::make_shared<const BoxObject<LongBox>>(millis); });
}

TEST(TimeRows, AFreshThreadsClockHasNoSourceAndAnswersWholeSecondsWithAWarning) {
    const ClockReading reading = readFreshThreadsClock();
    EXPECT_GT(reading.millis, 0);
    // The low-precision default only yields multiples of 1000 milliseconds.
    EXPECT_EQ(reading.millis % 1000, 0);
    EXPECT_TRUE(reading.warned);
}

// The handle keeps its clock: after its thread has ended it still reads and sets that clock, and
// never another thread's.
TEST(TimeRows, AClockHandleOutlivesItsThreadAndActsOnItsOwnClock) {
    void* ended = nullptr;
    // The raw ref is taken on a thread that ends at join; Owned adopts it afterwards and releases
    // it at scope end.
    std::thread([&ended] { ended = kPlatform().Time._instance().ref; }).join();
    const Owned clock(ended);
    // The constant does not end in 000, so reading exactly this value shows that the source
    // answered, not the low-precision default.
    const Owned source(constantSource(1700000000123));
    kPlatform().Time.setTimeSource(clock.as<Clock>(), {source.ref()});
    EXPECT_EQ(kPlatform().Time.getCurrentUtcTimeMillis(clock.as<Clock>()), 1700000000123);
    // A fresh thread's clock stays unaffected by this source and still answers whole seconds.
    EXPECT_EQ(readFreshThreadsClock().millis % 1000, 0);

    ScopedLogger logs;
    // A null source puts this clock back on the low-precision default, which warns again.
    kPlatform().Time.setTimeSource(clock.as<Clock>(), {nullptr});
    EXPECT_EQ(kPlatform().Time.getCurrentUtcTimeMillis(clock.as<Clock>()) % 1000, 0);
    EXPECT_TRUE(logs.recorder().saw(LogLevel::WARNING, kLowPrecision));
}

// A source that answers no time fails the reading, with one ERROR line, and the process goes on.
TEST(TimeRows, AThreadsSourceAnsweringNothingFailsTheReading) {
    // Run on its own thread so that the source set here reaches no other test's clock.
    std::thread([] {
        const Owned clock(kPlatform().Time._instance());
        // The function answers an empty ObjectRef in place of a boxed long.
        const Owned silent(function0([] { return ObjectRef(); }));
        kPlatform().Time.setTimeSource(clock.as<Clock>(), {silent.ref()});
        ScopedLogger logs;
        EXPECT_EQ(kPlatform().Time.getCurrentUtcTimeMillis(clock.as<Clock>()), 0);
        ASSERT_EQ(logs.recorder().events().size(), 1U);
        EXPECT_EQ(logs.recorder().events()[0].level, LogLevel::ERROR);
    }).join();
}

// ---- HTTP client

struct Reply {
    bool hasBody = false;
    std::string body;
    // 0 means no error object came back; the tests expect -1 when the transfer itself failed.
    int32_t errorCode = 0;
    std::string errorMessage;
};

// Releases the response and each part it reads; body and error are each read only when present.
Reply readReply(libkurnosync_kref_com_kurno_sync_util_http_HttpResponse response) {
    const Owned owned(response);
    const auto& http = api().root.com.kurno.sync.util.http;
    Reply reply;
    const Owned body(http.HttpResponse.get_body({owned.ref()}));
    reply.hasBody = body.ref() != nullptr;
    if (reply.hasBody) reply.body = take(http.HttpResponseBody.get_responseString({body.ref()}));
    const Owned error(http.HttpResponse.get_error({owned.ref()}));
    if (error.ref() != nullptr) {
        reply.errorCode = http.HttpError.get_code({error.ref()});
        reply.errorMessage = take(http.HttpError.get_message({error.ref()}));
    }
    return reply;
}

using HttpClient = libkurnosync_kref_com_kurno_sync_platform_PlatformHttpClient;

class PlatformHttpClientRows : public ::testing::Test {
protected:
    // Built from the fixture's own server, so each test reaches the server it configured.
    std::string url() const { return server.baseUrl() + "/profile_check_encryption"; }

    ::kurno::testing::server::LocalSyncServer server;
    // The test server's own certificate is trusted by its clients only.
    Owned client{newHandle(server.client())};
};

TEST_F(PlatformHttpClientRows, AReplyIsDecodedWholeAcrossChunksWhateverItsStatus) {
    // Large enough for many chunks; the odd prefix puts chunk boundaries inside characters.
    std::string text = "x";
    // Each repetition is 2+3+4 = 9 bytes, so 20000 of them after the one-byte "x" give 180001
    // bytes.
    for (int i = 0; i < 20000; ++i)
        text += "é€😀";
    // Every call to this path gets the raw text with status 500.
    server.faults().add("/profile_check_encryption", ::kurno::testing::server::FaultScript::kEveryCall,
                        ::kurno::testing::server::Fault::rawReply(text, 500));
    const Reply posted =
        readReply(kPlatform().PlatformHttpClient.post(client.as<HttpClient>(), url().c_str(), "{}"));
    EXPECT_TRUE(posted.hasBody);
    // EXPECT_EQ would print both long strings on failure; EXPECT_TRUE does not.
    EXPECT_TRUE(posted.body == text);
    // A 500 status still counts as a body and not as an error, so errorCode stays 0.
    EXPECT_EQ(posted.errorCode, 0);
    // The protocol takes POST only: the server's refusal of a GET is still a completed transfer.
    const Reply got = readReply(kPlatform().PlatformHttpClient.get(client.as<HttpClient>(), url().c_str()));
    EXPECT_TRUE(got.hasBody);
    EXPECT_EQ(got.errorCode, 0);
}

TEST_F(PlatformHttpClientRows, AnUnreachableServerAnswersAnErrorWithCodeMinusOneAndNoBody) {
    // Taken before the stop, so it names the address that is now closed.
    const std::string closed = url();
    server.server().stop();
    const Owned shared(kPlatform().PlatformHttpClient._instance());
    // The fixture's client and the process-wide instance must both fail in the same way.
    for (const auto& self : {client.as<HttpClient>(), shared.as<HttpClient>()}) {
        for (const Reply& reply :
             {readReply(kPlatform().PlatformHttpClient.get(self, closed.c_str())),
              readReply(kPlatform().PlatformHttpClient.post(self, closed.c_str(), "{}"))}) {
            EXPECT_FALSE(reply.hasBody);
            EXPECT_EQ(reply.errorCode, -1);
            // The message carries libcurl's failure prefix, followed by its reason.
            EXPECT_TRUE(reply.errorMessage.starts_with("curl_easy_perform() failed: ")) << reply.errorMessage;
        }
    }
}

}  // namespace platform_rows
}  // namespace
}  // namespace com::kurno::sync::capi
