/*
 * Tests the key file and the file helpers through the C API in real temporary directories. The
 * first tests check the key's form, the file's path, size and permissions, that the key shows in
 * no text form or failure line, and that the crypt steps hand back the bytes they were given.
 * Later ones check which kinds of file can be made, read and written, the CryptResult kinds, and
 * that the driver factory's statics object is made per thread and outlives it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <thread>

#include "libkurnosync_api.h"
#include "sync/capi/store/store_table_test_support.h"
#include "testing/host/scoped_logger.h"

namespace com::kurno::sync::capi {
namespace {

using namespace test_support;

std::string lowerCase(std::string text) {
    // Each character goes through unsigned char so std::tolower gets a valid value.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string keyFilePath(const std::string& directory) {
    // Joins the directory, KEY_DIRECTORY, PATH_SEPARATOR and KEY_FILE_NAME as given, adding no
    // separator after the directory.
    return directory + take(kDb().get_KEY_DIRECTORY()) + take(kDb().get_PATH_SEPARATOR()) +
           take(kDb().get_KEY_FILE_NAME());
}

TEST(KeyFile, TheKeyIsMadeOnceUnderTheProfilesCacheDirectoryAndReadsBackAsItsBytes) {
    TemporaryDirectory directory;
    Owned manager(kDb().DBPasswordManager.create(directory.path().c_str()));
    const std::string key = take(kDb().DBPasswordManager.createOrDecryptKey({manager.ref()}));
    // The key text is 32 hex digits with no lower-case letters.
    ASSERT_EQ(key.size(), 32U);
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) {
        return std::isxdigit(c) && !std::islower(c);
    })) << key;

    // On Linux a backslash is an ordinary file-name character: only the slash form is a directory.
    const std::string path = keyFilePath(directory.path());
    EXPECT_EQ(path, directory.path() + "/config/.cache/data.enc");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The file holds RAW_KEY_LENGTH bytes, readable and writable by its owner alone.
    EXPECT_EQ(status.st_size, kDb().get_RAW_KEY_LENGTH());
    EXPECT_EQ(status.st_mode & 0777, 0600U);

    // A second call reads the existing file and answers the same key.
    EXPECT_EQ(take(kDb().DBPasswordManager.createOrDecryptKey({manager.ref()})), key);
    Owned binary(kDb().FileMode.Binary._instance());
    Owned bytes(kDb().readFile(path.c_str(), {binary.ref()}));
    Owned protectedBytes(kDb().encryptKeyBytes({bytes.ref()}));
    ASSERT_TRUE(api().IsInstance(protectedBytes.ref(), kDb().CryptResult.Success._type()));
    ASSERT_TRUE(api().IsInstance(protectedBytes.ref(), kDb().CryptResult._type()));
    Owned data(kDb().CryptResult.Success.get_data({protectedBytes.ref()}));
    // The success holds the very byte array that was read, compared by object address; a null data
    // handle fails the check.
    EXPECT_EQ(data.ref() == nullptr ? nullptr : &*objectOf(data.ref()), &*objectOf(bytes.ref()));
    // The hex of the file's bytes equals the lower-cased key, so the key is the upper-case hex of
    // the raw bytes.
    EXPECT_EQ(take(kDb().byteArrayToHexStr({data.ref()})), lowerCase(key));
}

TEST(KeyFile, NoTextFormOrFailureLineShowsTheKey) {
    ::kurno::testing::ScopedLogger logs;
    TemporaryDirectory directory;
    Owned manager(kDb().DBPasswordManager.create(directory.path().c_str()));
    const std::string key = take(kDb().DBPasswordManager.createOrDecryptKey({manager.ref()}));
    Owned binary(kDb().FileMode.Binary._instance());
    Owned bytes(kDb().readFile(keyFilePath(directory.path()).c_str(), {binary.ref()}));
    Owned success(kDb().decryptKeyBytes({bytes.ref()}));
    Owned database(kDb().Database.create());
    Owned syncDatabase(kDb().Database.open({database.ref()}, kDatabaseName, directory.path().c_str()));
    Owned factory(kDb().DriverFactory.create(kDatabaseName, directory.path().c_str()));
    Owned driver(kDb().DriverFactory.createDriver({factory.ref()}));
    Owned queries(kStore().SyncDatabase.get_historyQueries({syncDatabase.ref()}));
    Owned query(kStore().history.HistoryQueries.getAll({queries.ref()}));
    Owned statics(kStore().SyncDatabase.Statics._instance());
    Owned schema(kStore().SyncDatabase.Statics.get_schema({statics.ref()}));
    ASSERT_NE(syncDatabase.ref(), nullptr);
    ASSERT_NE(driver.ref(), nullptr);

    const auto& keyBytes = static_cast<const ByteArrayObject&>(*objectOf(bytes.ref())).bytes();
    const std::string raw(keyBytes.begin(), keyBytes.end());
    // None of these text forms may contain the key in upper case, in lower case or as raw bytes.
    for (const Owned* handle : {&bytes, &success, &manager, &database, &syncDatabase, &factory, &driver,
                                &queries, &query, &schema}) {
        const std::string text = textOf(handle->ref());
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find(key), std::string::npos) << text;
        EXPECT_EQ(text.find(lowerCase(key)), std::string::npos) << text;
        EXPECT_EQ(text.find(raw), std::string::npos) << text;
    }
    EXPECT_EQ(textOf(query.ref()), "History:getAll");

    // A statement that fails names the operation and SQLite's message, never the values bound.
    kDb().Database.close({database.ref()});
    // After close the insert fails, which must log exactly one line.
    kStore().history.HistoryQueries.insert({queries.ref()}, "uuid-bound", "payload-bound", 1, false);
    ASSERT_EQ(logs.recorder().events().size(), 1U);
    const std::string line = logs.recorder().events().front().message;
    EXPECT_NE(line.find("root.com.kurno.sync.store.history.HistoryQueries.insert failed"), std::string::npos);
    EXPECT_EQ(line.find("uuid-bound"), std::string::npos) << line;
    EXPECT_EQ(line.find("payload-bound"), std::string::npos) << line;
}

TEST(KeyFile, FilesAreMadeWrittenAndReadOnlyAsRegularFiles) {
    TemporaryDirectory directory;
    Owned binary(kDb().FileMode.Binary._instance());
    Owned plain(kDb().FileMode.Default._instance());
    // Neither mode adds any open flags.
    EXPECT_EQ(kDb().flags({binary.ref()}), 0);
    EXPECT_EQ(kDb().flags({plain.ref()}), 0);

    // The second argument is the file's whole path; the first names the directories to make.
    const std::string nested = directory.path() + "/a/b";
    const std::string path = nested + "/key.bin";
    ASSERT_TRUE(kDb().createFile(nested.c_str(), path.c_str()));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600U);

    // The four bytes include a zero byte, which must survive the round trip; "z" is 0x7a.
    Owned bytes(newBytes(std::string("\x01\xfe\x00z", 4)));
    EXPECT_TRUE(kDb().writeFile(path.c_str(), {bytes.ref()}, {plain.ref()}));
    Owned read(kDb().readFile(path.c_str(), {binary.ref()}));
    EXPECT_EQ(take(kDb().byteArrayToHexStr({read.ref()})), "01fe007a");

    const std::string empty = directory.file("empty");
    ASSERT_TRUE(kDb().createFile(directory.path().c_str(), empty.c_str()));
    const std::string fifo = directory.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // None of these blocks: a FIFO without a writer answers at once.
    for (const std::string& unreadable : {empty, fifo, directory.path(), directory.file("missing")}) {
        EXPECT_EQ(kDb().readFile(unreadable.c_str(), {binary.ref()}).ref, nullptr) << unreadable;
    }
    // A FIFO someone reads from would take the bytes: only regular files are written.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(kDb().writeFile(fifo.c_str(), {bytes.ref()}, {plain.ref()}));
    char taken[8];
    // The reader got no bytes, so writeFile put none into the FIFO.
    EXPECT_LE(::read(reader, taken, sizeof taken), 0);
    ::close(reader);
    // With no reader left, and for a path that does not exist, writeFile still fails.
    EXPECT_FALSE(kDb().writeFile(fifo.c_str(), {bytes.ref()}, {plain.ref()}));
    EXPECT_FALSE(kDb().writeFile(directory.file("missing").c_str(), {bytes.ref()}, {plain.ref()}));
}

TEST(KeyFile, ProtectingEmptyBytesAnswersASuccessWithTheSameEmptyBytes) {
    Owned bytes(newBytes(""));
    Owned result(kDb().decryptKeyBytes({bytes.ref()}));
    Owned data(kDb().CryptResult.Success.get_data({result.ref()}));
    EXPECT_EQ(take(kDb().byteArrayToHexStr({data.ref()})), "");
    // An Error result carries its code, -3 here, and is a CryptResult but not a Success.
    Owned error(kDb().CryptResult.Error.create(-3));
    EXPECT_EQ(kDb().CryptResult.Error.get_code({error.ref()}), -3);
    EXPECT_TRUE(api().IsInstance(error.ref(), kDb().CryptResult._type()));
    EXPECT_FALSE(api().IsInstance(error.ref(), kDb().CryptResult.Success._type()));
}

TEST(KeyFile, TheDriverFactorysClassObjectOutlivesItsThread) {
    void* fromThread = nullptr;
    // The thread makes a factory, which makes that thread's statics, and hands out a handle to
    // them.
    std::thread([&] {
        Owned factory(kDb().DriverFactory.create("x.db", "/nonexistent"));
        fromThread = kDb().DriverFactory.Statics._instance().ref;
    }).join();
    // The handle outlives its thread; it stays an instance of Statics and differs from this
    // thread's statics object.
    Owned statics(fromThread);
    Owned own(kDb().DriverFactory.Statics._instance());
    EXPECT_TRUE(api().IsInstance(statics.ref(), kDb().DriverFactory.Statics._type()));
    EXPECT_NE(objectOf(statics.ref()), objectOf(own.ref()));
    EXPECT_NE(textOf(statics.ref()).find("com.kurno.sync.data.db.DriverFactory.Statics@"), std::string::npos);
}

}  // namespace
}  // namespace com::kurno::sync::capi
