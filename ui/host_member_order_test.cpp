/*
 * Checks hostMemberOrder against a table of whole host commands, each parsed the way a caller
 * would: Qt reads the data object and the raw text goes alongside it. A case with an expected
 * order must yield exactly that array, and a case without one must yield nothing.
 */
#include "ui/host_member_order.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace kurno::qt {
namespace {

std::optional<QJsonArray> orderOf(const char* command) {
    const QByteArray text(command);
    return hostMemberOrder(QJsonDocument::fromJson(text).object().value("data").toObject(), text);
}

QJsonArray parsedArray(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).array();
}

TEST(HostMemberOrder, ListsTheHostsOrderOnlyForAnswerObjectsOutOfNameOrder) {
    struct Case {
        const char* command;
        const char* order;  // null: nothing is added
    };
    // The cases without an order cover objects already in name order, arrays instead of objects,
    // other response types, events, and answers with no args.
    const Case cases[] = {
        {R"({"receiver":"settings","data":{"type":"functionResponse","callback_id":1,"success":true,"args":[{"Nl":false,"De":true,"Fr":false}]}})",
         R"([["Nl","De","Fr"]])"},
        // Only objects out of order get names; other arguments, nested objects included, stay as parsed.
        {R"({"receiver":"settings","data":{"type":"functionResponse","callback_id":1,"success":true,"args":[3,{"a":{"z":1,"y":2}},{"b":1,"a":2}]}})",
         R"([null,null,["b","a"]])"},
        // The data's members themselves in any order.
        {R"({"data":{"args":[{"z":1,"a":2}],"type":"functionResponse","success":true,"callback_id":1},"receiver":"settings"})",
         R"([["z","a"]])"},
        {R"({"receiver":"settings","data":{"type":"functionResponse","callback_id":1,"success":true,"args":[{"De":true,"Nl":false}]}})",
         nullptr},
        {R"({"receiver":"settings","data":{"type":"functionResponse","callback_id":1,"success":true,"args":[["b","a"],"x"]}})",
         nullptr},
        {R"({"receiver":"settings","data":{"type":"webMessageResponse","callback_id":1,"success":true,"args":[{"b":1,"a":2}]}})",
         nullptr},
        {R"({"receiver":"settings","data":{"type":"event","callback_id":"e","args":[{"b":1,"a":2}]}})",
         nullptr},
        {R"({"receiver":"settings","data":{"type":"functionResponse","callback_id":1,"success":true}})",
         nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QJsonArray> order = orderOf(c.command);
        // A null order string selects the expectation that nothing is returned.
        if (c.order) {
            // ASSERT ends the test here rather than let the next line dereference an empty
            // optional.
            ASSERT_TRUE(order.has_value()) << c.command;
            // Comparing QJsonArrays checks the nulls and the name lists position by position,
            // including the order of the names.
            EXPECT_EQ(*order, parsedArray(c.order)) << c.command;
        } else {
            EXPECT_FALSE(order.has_value()) << c.command;
        }
    }
}

}  // namespace
}  // namespace kurno::qt
