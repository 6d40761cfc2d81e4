/*
 * Tests the JSON layer end to end: the writer's escaping and number forms, tree round trips that
 * keep key order, writing trees too deep for recursion, strict decoding of plain values, the
 * per-thread Json instance and the nesting cap applied while parsing. Failure messages are checked
 * for naming the context and for leaving input text out.
 */
#include "sync/data/json/json.h"

#include <thread>

#include <gtest/gtest.h>

#include "sync/data/json/json_writer.h"

namespace {

using namespace com::kurno::sync::util;

TEST(JsonWriter, CompactEscapedAndNeverFailing) {
    std::string out;
    JsonWriter writer(out);
    writer.beginObject()
        .key("text")
        .value("q\"b\\s/\t\x7f")
        .key("bad utf8")
        .value("a\xC3(b\xFF")
        .key("empty")
        .beginArray()
        .endArray()
        .key("list")
        .beginArray()
        .value(int64_t{-9223372036854775807 - 1})
        .value(true)
        .null()
        .endArray()
        .endObject();
    // Quote, backslash and tab are escaped while slash and DEL pass through; in the bad UTF-8 text
    // the lead byte C3 followed by '(' and the lone byte FF each become EF BF BD, U+FFFD, and the
    // minimum int64 is written in full.
    EXPECT_EQ(out,
              "{\"text\":\"q\\\"b\\\\s/\\t\x7f\",\"bad utf8\":\"a\xEF\xBF\xBD(b\xEF\xBF\xBD\","
              "\"empty\":[],\"list\":[-9223372036854775808,true,null]}");
}

TEST(JsonTree, KeepsInsertionOrderAndWritesCompactly) {
    const JsonTree tree =
        json().parseTree(R"( {"z" : 1, "a" : [ {"m":null,"b":"x"} ], "big": 18446744073709551615} )", "body");
    // The unsigned maximum 18446744073709551615, beyond int64 range, survives as written, and the
    // keys stay in the order z, a, big rather than sorted.
    EXPECT_EQ(writeTree(tree), R"({"z":1,"a":[{"m":null,"b":"x"}],"big":18446744073709551615})");
    JsonTree body;
    body["profile_id"] = 42;
    body["token"] = "t";
    EXPECT_EQ(writeTree(body), R"({"profile_id":42,"token":"t"})");
}

// A tree from outside may be nested far deeper than the call stack allows for recursion.
TEST(JsonTree, WritesATreeAMillionLevelsDeep) {
    constexpr size_t kDepth = 1'000'000;
    // Built from the innermost level out: odd levels are objects, even levels arrays.
    JsonTree tree = JsonTree::array();
    for (size_t level = 1; level < kDepth; ++level) {
        // Level 0 is the innermost empty array, so the outermost level 999999, being odd, is an
        // object.
        JsonTree outer = level % 2 ? JsonTree::object() : JsonTree::array();
        if (level % 2) {
            outer["k"] = std::move(tree);
        } else {
            outer.push_back(std::move(tree));
        }
        tree = std::move(outer);
    }
    std::string expected;
    // Openers run from the outermost level down to 0 and closers from 0 up, mirroring how the tree
    // was built.
    for (size_t level = kDepth; level-- > 0;) {
        expected += level % 2 ? "{\"k\":" : "[";
    }
    for (size_t level = 0; level < kDepth; ++level) {
        expected += level % 2 ? "}" : "]";
    }
    const std::string written = writeTree(tree);
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);  // not EXPECT_EQ: a failure would print megabytes
}

TEST(Json, PlainValuesAndTheirFailures) {
    EXPECT_EQ(json().decodeFromString<std::vector<int64_t>>("[9223372036854775807,-1]"),
              (std::vector<int64_t>{9223372036854775807, -1}));
    EXPECT_EQ(json().decodeFromString<std::optional<std::string>>("null"), std::nullopt);
    EXPECT_EQ(json().encodeToString(std::vector<std::string>{"a", "b"}), R"(["a","b"])");
    // Trailing content after a complete value fails, as do an array where an integer is expected
    // and null for a non-optional bool.
    EXPECT_THROW(json().decodeFromString<int32_t>("1 2"), JsonReadException);
    EXPECT_THROW(json().decodeFromString<int32_t>("[1]"), JsonReadException);
    EXPECT_THROW(json().decodeFromString<bool>("null"), JsonReadException);
    try {
        json().decodeFromString<std::string>(R"("unterminated token-123)", "profile reply");
        ADD_FAILURE() << "read without error";
    } catch (const JsonReadException& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("Malformed JSON for 'profile reply' at offset ", 0), 0u) << message;
        // The unterminated input must not appear in the message; only the context name and offset
        // may.
        EXPECT_EQ(message.find("token-123"), std::string::npos) << message;
    }
}

TEST(Json, OneInstancePerThread) {
    const Json* mine = &json();
    EXPECT_EQ(mine, &json());
    const Json* other = nullptr;
    std::thread([&] { other = &json(); }).join();
    // Another thread gets a different instance, so one thread's Json is never the one another
    // thread sees.
    EXPECT_NE(other, mine);
}

TEST(JsonNesting, TextsNestedDeeperThanTheCapFailBeforeAnyTreeIsBuilt) {
    const auto nested = [](size_t depth, const std::string& open, const std::string& close) {
        std::string text;
        for (size_t level = 0; level < depth; ++level)
            text += open;
        for (size_t level = 0; level < depth; ++level)
            text += close;
        return text;
    };
    EXPECT_NO_THROW(json().parseTree(nested(Json::kMaxNesting, "[", "]"), "body"));
    // Each repeat of {"k":[ opens two levels, so half the cap in repeats reaches exactly the cap.
    EXPECT_NO_THROW(json().parseTree(nested(Json::kMaxNesting / 2, "{\"k\":[", "]}"), "body"));
    // Brackets inside strings, escaped quotes among them, are text, not nesting.
    EXPECT_NO_THROW(
        json().parse("[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", "body"));

    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"arrays one level too deep", nested(Json::kMaxNesting + 1, "[", "]")},
        {"objects one level too deep", nested(Json::kMaxNesting / 2 + 1, "{\"k\":[", "]}")},
        {"five megabytes of [", std::string(5u << 20, '[')},
    };
    for (const auto& each : cases) {
        try {
            json().parse(each.text, "PullResponse");
            ADD_FAILURE() << each.name;
        } catch (const JsonReadException& error) {
            EXPECT_EQ(std::string(error.what())
                          .rfind("JSON for 'PullResponse' is nested deeper than 64 levels at offset ", 0),
                      0u)
                << each.name << ": " << error.what();
        }
    }
}

}  // namespace
