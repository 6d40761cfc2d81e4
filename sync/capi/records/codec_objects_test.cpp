/*
 * Tests the JSON codec objects and class-level Statics objects of every record and of SettingType,
 * reaching them only through manifest rows and their slots. Classes come from the manifest rather
 * than a fixed list, so a new codec class joins every test, and the count check flags it. The
 * tests cover round trips, exact written text, which keys may be absent, rejected input whose
 * single log line never echoes it, one object per class even under concurrent first use, and
 * layouts and field codecs that match each constructor's parameters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sync/capi/manifest_rows_test_support.h"
#include "sync/capi/records/json_coders.h"
#include "sync/data/json/json_codec.h"
#include "testing/host/scoped_logger.h"

namespace com::kurno::sync::capi {
namespace {

using namespace test_support;

// The paths of every class with a JSON codec object, from the manifest.
std::vector<std::string> codecClasses() {
    // A class path is a row path ending in ".JsonCodec" whose member is "_instance", with that
    // suffix cut off, so "data.entity.Bookmark.JsonCodec" gives "data.entity.Bookmark"; the length
    // check also keeps a path that is the bare suffix out.
    std::vector<std::string> paths;
    for (const auto& row : manifestRows()) {
        const std::string suffix = ".JsonCodec";
        if (row.member == "_instance" && row.path.size() > suffix.size() &&
            row.path.compare(row.path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            paths.push_back(row.path.substr(0, row.path.size() - suffix.size()));
        }
    }
    return paths;
}

// The row must exist, since it is dereferenced; the slot's result is stored through calls.keep and
// returned as the same pointer.
void* call(Calls& calls, const std::string& path, const std::string& member,
           const std::vector<uint64_t>& args = {}) {
    const auto* row = findRow(path, member);
    return calls.keep(reinterpret_cast<void*>(callSlot(row->slot, args)));
}

// The codec handle is passed as the read member's receiver; a failed read yields a null result,
// which the failure test relies on.
void* readThrough(Calls& calls, const std::string& path, const std::string& json) {
    void* codec = call(calls, path + ".JsonCodec", "_instance");
    void* decoder = calls.keep(decoderOf(json));
    return call(calls, path + ".JsonCodec", "read", {word(codec), word(decoder)});
}

// write returns nothing, so only the encoder's collected text is returned.
std::string writeThrough(Calls& calls, const std::string& path, void* value) {
    void* codec = call(calls, path + ".JsonCodec", "_instance");
    void* encoder = calls.keep(newEncoder());
    callSlot(findRow(path + ".JsonCodec", "write")->slot, {word(codec), word(encoder), word(value)});
    return encodedText(encoder);
}

// For each class the text written from a sample object must read back to an equal text form,
// writing that read value again must give the same JSON byte for byte, and neither direction may
// log anything.
TEST(CodecObjects, EveryJsonFormReadsBackToTheSameRecordAndText) {
    const auto paths = codecClasses();
    ASSERT_EQ(paths.size(), 19U);  // seven entities, SettingType, three news records, seven actions, SyncItem
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        Calls calls;
        ::kurno::testing::ScopedLogger logs;
        void* original = calls.objectOfClass(path, 3);
        const std::string json = writeThrough(calls, path, original);
        void* read = readThrough(calls, path, json);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(textOf(read), textOf(original));
        EXPECT_EQ(writeThrough(calls, path, read), json);
        EXPECT_TRUE(logs.recorder().events().empty());
    }
}

// The enumeration is written as its bare quoted constant name, SyncItem's isDeleted appears under
// the key "is_deleted", and Bookmark's null iconUrl is written as an explicit null rather than
// left out.
TEST(CodecObjects, WrittenFormsAreTheRecordsJson) {
    Calls calls;
    const std::map<std::string, std::pair<void*, std::string>> cases{
        {"data.entity.SettingType", {calls.keep(kData().entity.SettingType.BoolType().ref), "\"BoolType\""}},
        {"data.synchronization.SyncItem",
         {calls.keep(kData().synchronization.SyncItem.create("u", "tab", "{}", true).ref),
          R"({"uuid":"u","entity":"tab","payload":"{}","is_deleted":true})"}},
        {"data.entity.Bookmark",
         {calls.keep(
              kData().entity.Bookmark.create("u1", "T", "https://e.x", nullptr, 1, 2, true, "p", 3).ref),
          R"({"uuid":"u1","title":"T","url":"https://e.x","iconUrl":null,"createdAtMs":1,"updatedAtMs":2,)"
          R"("isFolder":true,"parentFolderUuid":"p","order":3})"}},
    };
    for (const auto& [path, value] : cases) {
        EXPECT_EQ(writeThrough(calls, path, value.first), value.second) << path;
    }
    // Keys may be missing only where the layout says so.
    void* item =
        readThrough(calls, "data.synchronization.SyncItem", R"({"payload":"{}","entity":"tab","uuid":"u"})");
    // The keys here come in a different order than writing produces and is_deleted is absent,
    // which must read as false.
    EXPECT_FALSE(kData().synchronization.SyncItem.get_isDeleted({item}));
    void* bookmark = readThrough(calls, "data.entity.Bookmark",
                                 R"({"uuid":"u1","title":"T","url":"x","createdAtMs":1,"updatedAtMs":2,)"
                                 R"("isFolder":true,"parentFolderUuid":null,"order":3})");
    // With iconUrl absent the field reads as null, while parentFolderUuid, which is not optional,
    // is accepted as an explicit null.
    EXPECT_EQ(kData().entity.Bookmark.get_iconUrl({bookmark}), nullptr);
}

// The named cases cover an unknown constant, a constant in the wrong letter case, a number in
// place of a name, the same faults inside Setting's type field, a missing or non-string payload, a
// null item, and a fractional number where a whole number is required.
TEST(CodecObjects, ReadFailsOnAMissingKeyAWrongKindOrAnUnknownConstantWithoutQuotingIt) {
    struct Case {
        std::string path;
        std::string json;
    };
    std::vector<Case> cases{
        {"data.entity.SettingType", "\"Nope\""},
        {"data.entity.SettingType", "\"stringtype\""},
        {"data.entity.SettingType", "0"},
        {"data.entity.Setting", R"({"key":"k","type":"Nope","value":null})"},
        {"data.entity.Setting", R"({"key":"k","type":1,"value":null})"},
        {"data.synchronization.SyncItem", R"({"uuid":"u","entity":"e","is_deleted":true})"},
        {"data.synchronization.SyncItem", R"({"uuid":"u","entity":"e","payload":{},"is_deleted":true})"},
        {"data.synchronization.SyncAction.HistorySyncAction", R"({"uuid":"u","item":null})"},
        {"data.entity.Bookmark", R"({"uuid":"u1","title":"T","url":"x","createdAtMs":1.5,"updatedAtMs":2,)"
                                 R"("isFolder":true,"parentFolderUuid":null,"order":3})"},
    };
    // Records hold passwords: no failure line carries a byte of the input.
    const std::string marker = "s3cr3t-marker";
    for (const auto& path : codecClasses()) {
        // Every record class has at least one required key, so an empty object must fail;
        // SettingType is read from a string and never gets this case.
        if (path != "data.entity.SettingType") {
            cases.push_back({path, "{}"});
        }
        cases.push_back({path, "[]"});
        cases.push_back({path, "null"});
        // The marker goes in as a bare string, inside an array, and as both key and value, so no
        // failure path may copy the input into its message.
        cases.push_back({path, "\"" + marker + "\""});
        cases.push_back({path, "[\"" + marker + "\"]"});
        cases.push_back({path, "{\"" + marker + "\":\"" + marker + "\"}"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.json);
        Calls calls;
        ::kurno::testing::ScopedLogger logs;
        EXPECT_EQ(readThrough(calls, c.path, c.json), nullptr);
        // Exactly one log event per failed read, and that event must not contain the marker.
        ASSERT_EQ(logs.recorder().events().size(), 1U);
        EXPECT_EQ(logs.recorder().events()[0].message.find(marker), std::string::npos);
    }
}

// Two "_instance" calls give different handles to one object, and the Statics codec getter returns
// that same object, so handles compare by the object behind them.
TEST(CodecObjects, EachClassHasOneCodecAndOneClassLevelObject) {
    for (const auto& path : codecClasses()) {
        SCOPED_TRACE(path);
        Calls calls;
        void* codec = call(calls, path + ".JsonCodec", "_instance");
        void* again = call(calls, path + ".JsonCodec", "_instance");
        void* statics = call(calls, path + ".Statics", "_instance");
        void* viaStatics = call(calls, path + ".Statics", "jsonCodec", {word(statics)});
        EXPECT_NE(codec, again);
        EXPECT_EQ(objectOf(codec), objectOf(again));
        EXPECT_EQ(objectOf(codec), objectOf(viaStatics));
        EXPECT_EQ(objectOf(statics), objectOf(call(calls, path + ".Statics", "_instance")));
        const auto type = [&](const std::string& record) {
            return reinterpret_cast<const libkurnosync_KType*>(callSlot(findRow(record, "_type")->slot, {}));
        };
        EXPECT_TRUE(api().IsInstance(codec, type(path + ".JsonCodec")));
        EXPECT_TRUE(api().IsInstance(statics, type(path + ".Statics")));
        EXPECT_FALSE(api().IsInstance(codec, type(path + ".Statics")));
        // For the Tab class the condition is false whatever IsInstance returns, so only the other
        // classes are really checked against Tab's codec type.
        EXPECT_FALSE(api().IsInstance(codec, type("data.entity.Tab.JsonCodec")) && path != "data.entity.Tab");
    }
    // SettingType's codec getter for type arguments ignores the codecs it is given.
    const auto& settingType = kData().entity.SettingType;
    Owned codec(settingType.JsonCodec._instance());
    Owned fieldCodecs(settingType.JsonCodec.fieldCodecs({codec.ref()}));
    Owned statics(settingType.Statics._instance());
    // SettingType's field codec array is empty, yet it is accepted as the type-argument array, and
    // the getter still returns the one codec object.
    Owned forArguments(settingType.Statics.jsonCodec_2({statics.ref()}, {fieldCodecs.ref()}));
    EXPECT_EQ(objectOf(forArguments.ref()), objectOf(codec.ref()));
}

// Each layout's serial name is "com.kurno.sync." plus the class path, and its element names are
// the create parameters in order, with isDeleted renamed to is_deleted.
TEST(CodecObjects, LayoutsAndFieldCodecsFollowTheFields) {
    for (const auto& path : codecClasses()) {
        SCOPED_TRACE(path);
        Calls calls;
        void* codec = call(calls, path + ".JsonCodec", "_instance");
        void* layoutHandle = call(calls, path + ".JsonCodec", "get_fieldLayout", {word(codec)});
        const auto& layout = dynamic_cast<const util::FieldLayout&>(*objectOf(layoutHandle));
        EXPECT_EQ(layout.serialName(), "com.kurno.sync." + path);
        std::vector<std::string> keys;
        std::vector<std::string> optional;
        const auto* create = findRow(path, "create");
        if (create) {
            for (const auto& param : create->params) {
                keys.push_back(param.name == "isDeleted" ? "is_deleted" : param.name);
            }
        } else {
            // SettingType has no create row, so its elements are its constants in declared order.
            keys = {"StringType", "BoolType"};
        }
        EXPECT_EQ(layout.elementNames(), keys);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (layout.isElementOptional(i)) optional.push_back(keys[i]);
        }
        // Only Bookmark's iconUrl and SyncItem's is_deleted may be absent; every other key in
        // every class is required.
        const std::vector<std::string> expectedOptional =
            path == "data.entity.Bookmark"            ? std::vector<std::string>{"iconUrl"}
            : path == "data.synchronization.SyncItem" ? std::vector<std::string>{"is_deleted"}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(optional, expectedOptional);
        void* fieldCodecs = call(calls, path + ".JsonCodec", "fieldCodecs", {word(codec)});
        // Records have one field codec per key; the enumeration has none.
        EXPECT_EQ(dynamic_cast<const ArrayObject&>(*objectOf(fieldCodecs)).elements().size(),
                  create ? keys.size() : 0U);
    }
    Owned codec(kData().entity.Bookmark.JsonCodec._instance());
    Owned fieldCodecs(kData().entity.Bookmark.JsonCodec.fieldCodecs({codec.ref()}));
    const auto& array = dynamic_cast<const ArrayObject&>(*objectOf(fieldCodecs.ref()));
    ASSERT_EQ(array.elements().size(), 9U);
    std::vector<std::string> names;
    for (const auto& element : array.elements()) {
        names.push_back(dynamic_cast<const util::JsonCodec&>(*element).layout().serialName());
    }
    // Each field codec's serial name gives the field's JSON kind in declared order, with "?"
    // marking the two nullable strings, iconUrl and parentFolderUuid.
    EXPECT_EQ(names, (std::vector<std::string>{"String", "String", "String", "String?", "Long", "Long",
                                               "Boolean", "String?", "Int"}));
}

// Every codec and class-level object is made once, whichever thread asks first.
TEST(CodecObjects, FirstUseFromEightThreadsGivesOneObject) {
    const auto paths = codecClasses();
    // Every thread spins on go before its first call, so that first use of each object can race
    // across all eight threads.
    constexpr size_t kThreads = 8;
    std::vector<std::vector<const util::Object*>> seen(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            Calls calls;
            for (const auto& path : paths) {
                void* statics = call(calls, path + ".Statics", "_instance");
                seen[t].push_back(objectOf(statics).get());
                // For each class, in the same order, a thread records the Statics object, the
                // codec reached through Statics, and the codec reached directly.
                seen[t].push_back(
                    objectOf(call(calls, path + ".Statics", "jsonCodec", {word(statics)})).get());
                seen[t].push_back(objectOf(call(calls, path + ".JsonCodec", "_instance")).get());
            }
        });
    }
    go = true;
    for (auto& thread : threads)
        thread.join();
    // Each thread's pointer list must equal thread 0's entry by entry, so every thread saw the
    // same objects.
    for (size_t t = 1; t < kThreads; ++t) {
        EXPECT_EQ(seen[t], seen[0]);
    }
}

}  // namespace
}  // namespace com::kurno::sync::capi
