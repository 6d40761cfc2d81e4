// The first passwords sync of a profile whose host holds N passwords, through the local reference
// server, with end-to-end encryption off and on (the sealed-box test cipher, keys set in the
// library's settings directly). Against a floor measured in the same run: the same snapshot rows
// written by a bare prepared-statement loop on an encrypted database of the same schema, plus the
// unencrypted run's request bytes posted by a bare libcurl loop to a server in the same state.
// Reported: items per second with and without encryption, the cost of encryption (encrypted run /
// plain run) and the plain run against the floor. N and 10 N show the scaling.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "bench/bare_post.h"
#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/encryption/sync_item_encrypter.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/store/db/database.h"
#include "sync/store/db/db_password_manager.h"
#include "sync/store/repository/chunks.h"
#include "sync/store/store_test_support.h"
#include "sync/synchronization/passwords/passwords_synchronizer.h"
#include "testing/cipher/test_cipher.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/host/recording_logger.h"
#include "testing/server/local_sync_server.h"

namespace {

using namespace com::kurno::sync;
using data::entity::Password;
using kurno::testing::server::JournalEntry;
using kurno::testing::server::LocalSyncServer;
using store::testing::kDatabaseName;
using store::testing::TemporaryDirectory;
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so wall-clock adjustments during a run do not skew the measured span.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every field carries the index, so all N rows differ and the timestamps step by one millisecond,
// from 1700000000000 for the first to 1700000004999 for the 5000th.
std::vector<Password> makePasswords(int64_t count) {
    std::vector<Password> passwords;
    passwords.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        passwords.emplace_back("password-" + n, "site-" + n + ".example", "user" + n + "@mail.example",
                               "correct-horse-battery-" + n, 1700000000000 + i);
    }
    return passwords;
}

// One device's first sync; answers its seconds.
struct FirstSync {
    // A fresh server per FirstSync means each run meets a server that has seen no device yet.
    LocalSyncServer server;
    // A fresh directory means a new database, which is what makes the sync a first sync.
    TemporaryDirectory directory;
    // Filled after the run with the server's journal, which the floor replays.
    std::vector<JournalEntry> requests;

    double run(const std::vector<Password>& passwords,
               std::shared_ptr<encryption::SyncItemEncrypter> encrypter,
               const std::optional<std::string>& privateKey, const std::optional<std::string>& publicKey) {
        // The plain run passes std::nullopt here and for the settings keys, so the server and the
        // library agree that no key is set.
        server.state().setEncryptionKey(LocalSyncServer::kProfileId, publicKey);
        data::db::Database database;
        auto db = database.open(kDatabaseName, directory.path());
        auto settings = std::make_shared<data::repository::internal::SdkSettingsRepository>(
            db->syncManagerSettingsQueries());
        // Keys go straight into the settings repository, skipping any exchange with the server.
        settings->setKeys(publicKey, privateKey);
        auto hostData = std::make_shared<kurno::testing::InMemoryDataProvider>();
        // The host's side starts with all N passwords, so the first sync has to upload every one.
        hostData->passwords = passwords;
        auto profile = std::make_shared<kurno::testing::FakeProfileInfoProvider>(
            LocalSyncServer::kProfileId, LocalSyncServer::kToken, LocalSyncServer::kDeviceId);
        auto api = std::make_shared<data::api::ProfileApiClient>(
            server.client(), profile, std::make_shared<data::api::EndpointUrlProviderImpl>(server.baseUrl()));
        synchronization::impl::PasswordsSynchronizer synchronizer(
            api, std::move(encrypter),
            std::make_shared<data::repository::internal::OffsetRepository>(db->offsetQueries()),
            std::make_shared<data::repository::passwords::PasswordsRepository>(
                db->deletedPasswordEntityQueries(), db->synchedPasswordEntityQueries()),
            hostData, std::make_shared<kurno::testing::ApplyingActionsPerformer>(*hostData), settings,
            std::make_shared<merge::passwords::PasswordsServerStateCalculator>(),
            std::make_shared<merge::passwords::PasswordsMerger>(), platform::Time::instance());

        // Only performSync is timed; opening the database and wiring the synchronizer stay outside
        // the measured span.
        const auto start = Clock::now();
        const bool completed = synchronizer.performSync();
        const double seconds = secondsSince(start);
        if (!completed) throw std::runtime_error("the passwords sync failed");
        // A completed sync must leave one snapshot row per password, or the figure would time an
        // incomplete sync.
        if (db->synchedPasswordEntityQueries().getAll().executeAsList().size() != passwords.size())
            throw std::runtime_error("the snapshot lost rows");
        // The journal is copied once the sync has completed, so it holds every request this run
        // made.
        requests = server.journal().entries();
        return seconds;
    }
};

void check(int resultCode, int expected, sqlite3* db) {
    if (resultCode != expected) throw std::runtime_error(sqlite3_errmsg(db));
}

// The floor's store half: raw SQLite on an encrypted database, one prepared statement, chunks of 500.
double bareSnapshotWriteSeconds(const std::vector<Password>& passwords) {
    TemporaryDirectory directory;
    {
        // The scoped block lets the library create the schema and key file and close the database
        // before raw SQLite opens the same file.
        data::db::Database database;  // the schema and the key file
        database.open(kDatabaseName, directory.path());
    }
    std::vector<std::string> payloads;
    payloads.reserve(passwords.size());
    // Payloads are serialized before the timer starts, so the floor counts only the database work.
    for (const Password& password : passwords)
        payloads.push_back(data::adapter::toJsonString(password));
    // The key comes from the key file the library just wrote, so the raw connection can read the
    // library's encrypted file.
    const std::string key = data::db::DBPasswordManager(directory.path()).createOrDecryptKey();
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(directory.file(kDatabaseName).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
          SQLITE_OK, db);
    const auto exec = [&](const std::string& sql) {
        check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK, db);
    };
    exec("PRAGMA key = '" + key + "';");
    exec("PRAGMA journal_mode=WAL;");

    // Preparing the statement and clearing the table fall inside the timed span, as part of the
    // floor's work.
    const auto start = Clock::now();
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(
              db, "INSERT OR REPLACE INTO SynchedPasswordEntity (uuid, payload, isDeleted) VALUES (?, ?, ?)",
              -1, &insert, nullptr),
          SQLITE_OK, db);
    exec("DELETE FROM SynchedPasswordEntity;");
    // One transaction per chunk: with a chunk size of 500, 5000 passwords make ten BEGIN/COMMIT
    // pairs, and std::min cuts the last chunk short when N is not a multiple.
    for (size_t first = 0; first < passwords.size(); first += data::repository::kChunkSize) {
        const size_t end = std::min(passwords.size(), first + data::repository::kChunkSize);
        exec("BEGIN;");
        for (size_t i = first; i < end; ++i) {
            const std::string& uuid = passwords[i].uuid();
            // SQLITE_TRANSIENT has SQLite copy each bound text, so the strings need not outlive
            // the step.
            sqlite3_bind_text(insert, 1, uuid.data(), static_cast<int>(uuid.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, payloads[i].data(), static_cast<int>(payloads[i].size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 3, 0);
            check(sqlite3_step(insert), SQLITE_DONE, db);
            // Reset lets the one prepared statement be reused; the next row's binds overwrite this
            // row's values.
            sqlite3_reset(insert);
        }
        exec("COMMIT;");
    }
    sqlite3_finalize(insert);
    // The clock stops before the close, so closing the file is not counted.
    const double seconds = secondsSince(start);
    sqlite3_close_v2(db);
    return seconds;
}

// The floor's network half: each recorded request posted by plain libcurl over one kept-alive connection,
// each reply parsed.
double bareRequestsSeconds(LocalSyncServer& server, const std::vector<JournalEntry>& requests) {
    // The loopback origin plus each journal path rebuilds the URLs the client posted to, verified
    // against the test server's own certificate.
    const std::string origin = "https://127.0.0.1:" + std::to_string(server.server().port());
    const std::string caFile = server.certificate().certificateFile().string();
    // One poster serves every request, which is what keeps one connection open across the loop.
    kurno::bench::BarePoster poster;
    const auto start = Clock::now();
    for (const JournalEntry& request : requests) {
        const std::string reply = poster.post(origin + request.path, caFile, request.body);
        // Each reply is parsed as the client would parse it; DoNotOptimize keeps the parse from
        // being dropped.
        benchmark::DoNotOptimize(nlohmann::json::parse(reply));
    }
    return secondsSince(start);
}

// Per password count: seconds per password of the plain run, for the scaling summary.
std::map<int64_t, double>& plainSecondsPerItem() {
    // A function-local static, filled by each benchmark run and read by main once all runs are
    // done.
    static std::map<int64_t, double> results;
    return results;
}

void BM_PasswordsFirstSync(benchmark::State& state) {
    const int64_t count = state.range(0);
    const auto passwords = makePasswords(count);
    // A recording logger stands in for the library's log during the run and is removed again at
    // the end.
    client::setLogger(std::make_shared<kurno::testing::RecordingLogger>());
    kurno::testing::cipher::TestCipherContext cipher;
    // The C test cipher functions and their shared context become the platform encrypter that both
    // runs use.
    auto cipherBridge = std::make_shared<platform::PlatformEncrypter>(
        kurno_test_cipher_encrypt, &cipher, kurno_test_cipher_decrypt, &cipher,
        kurno_test_cipher_generate_public_key, &cipher, kurno_test_cipher_read_string,
        kurno_test_cipher_free_string);
    auto encrypter = std::make_shared<encryption::SyncItemEncrypterImpl>(cipherBridge);
    const std::string privateKey = "4242bench-private-key";
    // The public key is derived from the private one, so the key given to the server matches the
    // one in the library's settings.
    const std::string publicKey = cipherBridge->generatePublicKey(privateKey);

    double plainTotal = 0;
    double encryptedTotal = 0;
    double floorTotal = 0;
    for (auto _ : state) {
        // New FirstSync objects each iteration, so neither run sees the other's server or
        // database.
        FirstSync plain;
        const double plainSeconds = plain.run(passwords, encrypter, std::nullopt, std::nullopt);
        FirstSync encrypted;
        encryptedTotal += encrypted.run(passwords, encrypter, privateKey, publicKey);

        // A fresh server puts the floor's replay in the same starting state the plain run's
        // requests first met.
        LocalSyncServer floorServer;
        floorTotal += bareSnapshotWriteSeconds(passwords) + bareRequestsSeconds(floorServer, plain.requests);
        plainTotal += plainSeconds;
        // Only the plain run's seconds become the benchmark's own time; the encrypted run and the
        // floor show up only in the counters.
        state.SetIterationTime(plainSeconds);
    }
    // With Iterations(1), items equals N, for example 5000.
    const double items = static_cast<double>(count) * static_cast<double>(state.iterations());
    // Throughput per mode is items over that mode's total seconds, for example 5000 items in 2 s
    // gives 2500 per second.
    state.counters["plain_items_per_second"] = items / plainTotal;
    state.counters["encrypted_items_per_second"] = items / encryptedTotal;
    state.counters["floor_items_per_second"] = items / floorTotal;
    // A ratio above 1 is what encryption adds: 3 s encrypted against 2 s plain gives 1.5.
    state.counters["encryption_cost_ratio"] = encryptedTotal / plainTotal;
    state.counters["plain_ratio_to_floor"] = plainTotal / floorTotal;
    // Stores seconds per password under N for the scaling line main prints.
    plainSecondsPerItem()[count] = plainTotal / items;
    client::setLogger(nullptr);
}

// One iteration each, since an iteration already makes two full syncs and a floor; UseManualTime
// makes SetIterationTime the reported figure.
BENCHMARK(BM_PasswordsFirstSync)
    ->Arg(5000)
    ->Arg(50000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& results = plainSecondsPerItem();
    // The scaling line needs both sizes, so a filter that runs only one of them prints nothing.
    if (results.count(5000) != 0 && results.count(50000) != 0) {
        // Linear cost keeps the cost per password flat from N to 10 N.
        std::printf("scaling: plain cost per password at 50000 / at 5000 = %.2f\n",
                    results.at(50000) / results.at(5000));
    }
    return 0;
}
