#pragma once

// Table helpers for record tests: one case type for records of any type, so that one test
// per concern covers every record.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "sync/data/json/json.h"
#include "sync/data/json/json_read_exception.h"

namespace kurno::testing {

// Embedded in inputs that must fail; no error text may contain it.
inline constexpr std::string_view kSecret = "s3cr3t-P4ss";

// "$S" in a case text stands for kSecret.
inline std::string withSecret(std::string text) {
    for (size_t at = text.find("$S"); at != std::string::npos; at = text.find("$S", at)) {
        text.replace(at, 2, kSecret);
    }
    return text;
}

// Reading a JSON text as a record type: either it reads, and writing the result gives
// `written`, or (written empty) it fails with a reading error that does not quote the input.
struct ReadCase {
    std::string name;
    std::string input;
    std::optional<std::string> written;
    std::function<std::string(std::string_view)> readThenWrite;
};

template <class T>
ReadCase reads(std::string name, std::string input, std::string written) {
    return {std::move(name), withSecret(std::move(input)), withSecret(std::move(written)),
            [](std::string_view text) {
                using com::kurno::sync::util::json;
                return json().encodeToString(json().decodeFromString<T>(text));
            }};
}

template <class T>
ReadCase failsToRead(std::string name, std::string input) {
    auto readCase = reads<T>(std::move(name), std::move(input), "");
    readCase.written.reset();
    return readCase;
}

inline void expectReadCases(const std::vector<ReadCase>& cases) {
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.written) {
            EXPECT_EQ(each.readThenWrite(each.input), *each.written);
            continue;
        }
        try {
            each.readThenWrite(each.input);
            ADD_FAILURE() << "read without error";
        } catch (const com::kurno::sync::util::JsonReadException& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.find(kSecret), std::string::npos) << message;
        }
    }
}

// Writing a record: the exact JSON text, and reading that text back gives an equal record.
struct WriteCase {
    std::string name;
    std::string written;
    std::string expected;
    bool readsBackEqual;
};

template <class T>
WriteCase writes(std::string name, const T& value, std::string expected) {
    using com::kurno::sync::util::json;
    std::string text = json().encodeToString(value);
    const bool same = json().decodeFromString<T>(text) == value;
    return {std::move(name), std::move(text), std::move(expected), same};
}

inline void expectWriteCases(const std::vector<WriteCase>& cases) {
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(each.written, each.expected);
        EXPECT_TRUE(each.readsBackEqual);
    }
}

// A computed value (a text form, a hash) against the value it must have.
template <class V>
struct Expect {
    std::string name;
    V actual;
    V expected;
};

template <class V>
void expectAll(const std::vector<Expect<V>>& cases) {
    for (const auto& each : cases) {
        EXPECT_EQ(each.actual, each.expected) << each.name;
    }
}

}  // namespace kurno::testing
