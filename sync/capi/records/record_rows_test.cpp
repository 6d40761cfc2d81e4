/*
 * Checks every data-model entry of the table's manifest against the rules its row declares,
 * calling each entry through its slot with argument words. dataModelRows picks the rows by slot
 * range and drops type rows; Calls builds valid arguments for a row from a seed and renders
 * results by C type, and callSlot performs the call. The tests cover which receivers go unread,
 * which arguments may be NULL, failure on missing or foreign arguments, truth values, field
 * getters, copy and equals.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sync/capi/manifest_rows_test_support.h"
#include "testing/host/scoped_logger.h"

namespace com::kurno::sync::capi {
namespace {

using namespace test_support;
using com::kurno::sync::client::LogLevel;

// The rows of the data-model families: records, their codecs and class-level objects, the
// enumerations, the adapters and providers, the fixed texts and the HTTP records.
bool isDataModelSlot(size_t slot) {
    // The slot ranges are inclusive at both ends.
    return (slot >= 146 && slot <= 178) || (slot >= 220 && slot <= 421) || (slot >= 428 && slot <= 760) ||
           (slot >= 1211 && slot <= 1238);
}

// Collects the data-model rows that are entries rather than types, as pointers to the manifest's
// rows.
std::vector<const ManifestRow*> dataModelRows() {
    std::vector<const ManifestRow*> rows;
    for (const auto& row : manifestRows()) {
        if (isDataModelSlot(row.slot) && row.kind != "type") rows.push_back(&row);
    }
    return rows;
}

// Label for traces: the slot number, then path and member.
std::string where(const ManifestRow& row) {
    return "slot " + std::to_string(row.slot) + " " + row.path + "." + row.member;
}

// The rendered failure value of an entry by C result type: false for bool, 0 for both integer
// widths, <void> for void, and <NULL> for every other type, texts and handles alike.
std::string failureText(const std::string& ctype) {
    if (ctype == "bool") return "false";
    if (ctype == "int32_t" || ctype == "int64_t") return "0";
    if (ctype == "void") return "<void>";
    return "<NULL>";
}

size_t errorLines(const ::kurno::testing::ScopedLogger& logs) {
    size_t count = 0;
    // recorder() is reached through a non-const logger, hence the const_cast; only ERROR-level
    // events are counted.
    for (const auto& event : const_cast<::kurno::testing::ScopedLogger&>(logs).recorder().events()) {
        count += event.level == LogLevel::ERROR ? 1 : 0;
    }
    return count;
}

// Only the news records' copy and codec getters admit any receiver; everywhere else a receiver
// is required.
TEST(DataModelRows, AReceiverIsUnreadExactlyWhereAdmitted) {
    // The manifest must hold exactly 1245 rows, and unread receivers are gathered from all of
    // them, not just the data-model ones.
    ASSERT_EQ(manifestRows().size(), 1245U);
    std::set<std::string> unread;
    for (const auto& row : manifestRows()) {
        if (row.unreadReceiver) unread.insert(row.path + "." + row.member);
    }
    std::set<std::string> admitted;
    // For each of the three news records the admitted set is its copy, its JsonCodec.fieldCodecs
    // and its Statics.jsonCodec.
    for (std::string record : {"NewsArea", "NewsCategory", "NewsSettings"}) {
        const std::string path = "data.settings." + record;
        admitted.insert({path + ".copy", path + ".JsonCodec.fieldCodecs", path + ".Statics.jsonCodec"});
    }
    EXPECT_EQ(unread, admitted);
}

// NULL stands for an absent value only where the record's field admits one, and as the other
// object of equals; every other text or handle is required.
TEST(DataModelRows, AbsentValuesAreAdmittedExactlyWhereDeclared) {
    std::set<std::string> optional;
    for (const auto* row : dataModelRows()) {
        for (const auto& param : row->params) {
            // equals is left out of this set, since its other object is checked by the rule below.
            if (param.optional && row->member != "equals")
                optional.insert(row->path + "." + row->member + " " + param.name);
            if (row->member == "equals") {
                // For equals, a parameter of type kref:Any must be optional and every other
                // parameter, the receiver included, required.
                EXPECT_TRUE(param.ctype == "kref:Any" ? param.optional : !param.optional) << where(*row);
            }
        }
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> fields{
        {"data.entity.Bookmark", {"iconUrl", "parentFolderUuid"}},
        {"data.entity.Setting", {"value"}},
        {"data.synchronization.SyncAction.AllowedHttpWebsiteSyncAction", {"item"}},
        {"data.synchronization.SyncAction.AllowedPopupWebsiteSyncAction", {"item"}},
        {"data.synchronization.SyncAction.BookmarkSyncAction", {"item"}},
        {"data.synchronization.SyncAction.HistorySyncAction", {"item"}},
        {"data.synchronization.SyncAction.PasswordSyncAction", {"item"}},
        {"data.synchronization.SyncAction.SettingSyncAction", {"item"}},
        {"data.synchronization.SyncAction.TabSyncAction", {"item"}},
        {"data.synchronization.SyncScopeResult", {"encryptionError"}},
        {"data.settings.NewsSettings", {"regionId", "areaId", "areaName"}},
        {"util.http.HttpError", {"message"}},
        {"util.http.HttpResponse", {"body", "error"}},
    };
    std::set<std::string> admitted;
    for (const auto& [path, names] : fields) {
        for (const auto& name : names) {
            // Each optional field is admitted in both create and copy under the same parameter
            // name, so the two entries must agree.
            admitted.insert({path + ".create " + name, path + ".copy " + name});
        }
    }
    EXPECT_EQ(optional, admitted);
}

TEST(DataModelRows, EveryRowAnswersValidArgumentsWithoutAFailure) {
    for (const auto* row : dataModelRows()) {
        Calls calls;
        // Rows the helper cannot build arguments for are skipped.
        if (!calls.canBuild(*row)) continue;
        SCOPED_TRACE(where(*row));
        ::kurno::testing::ScopedLogger logs;
        const auto args = calls.validArgs(*row, 0);
        // A call with seed 0 arguments, with its result rendered, must log no ERROR line.
        calls.render(row->result, callSlot(row->slot, args));
        EXPECT_EQ(errorLines(logs), 0U);
    }
}

// NULL for a required text or handle, or a handle of another class, fails the entry with one
// ERROR line and its failure value: no record is built. A receiver the member never reads is
// admitted either way and changes nothing.
TEST(DataModelRows, AMissingOrForeignArgumentFailsUnlessAdmitted) {
    for (const auto* row : dataModelRows()) {
        for (size_t i = 0; i < row->params.size(); ++i) {
            const auto& param = row->params[i];
            // Only texts and handles can be NULL or of a foreign class; numbers and truth values
            // are left to other tests.
            if (param.ctype != "const char*" && !isHandle(param.ctype)) continue;
            if (param.ctype == "kref:Any") continue;  // equals takes any object, NULL too
            Calls calls;
            // For a row the helper cannot build, only argument 0 is still tried.
            if (!calls.canBuild(*row) && i > 0) continue;
            SCOPED_TRACE(where(*row) + " argument " + param.name);
            const auto valid = calls.validArgs(*row, 0);
            // An admitted receiver is argument 0 of a row that never reads it: its result must
            // equal the valid call's with no ERROR line; every other case must render the failure
            // value with exactly one ERROR line.
            const bool admitted = i == 0 && row->unreadReceiver;
            const std::string expected =
                admitted ? calls.render(row->result, callSlot(row->slot, valid)) : failureText(row->result);
            std::vector<std::pair<std::string, uint64_t>> wrong;
            // NULL is tried for a required argument or an admitted receiver; NULL for an optional
            // field is valid and so not a wrong value.
            if (!param.optional || admitted) wrong.emplace_back("NULL", 0);
            if (isHandle(param.ctype)) {
                // The foreign handle is a text object made from "other", which belongs to no
                // record class.
                wrong.emplace_back("a text object", word(calls.keep(kUtil().stringToObject("other").ref)));
            }
            for (const auto& [what, value] : wrong) {
                SCOPED_TRACE(what);
                ::kurno::testing::ScopedLogger logs;
                auto args = valid;
                // Only argument i is replaced; the others stay valid.
                args[i] = value;
                EXPECT_EQ(calls.render(row->result, callSlot(row->slot, args)), expected);
                EXPECT_EQ(errorLines(logs), admitted ? 0U : 1U);
            }
        }
    }
}

TEST(DataModelRows, TruthValuesReadOnlyTheirLowestBit) {
    for (const auto* row : dataModelRows()) {
        for (size_t i = 0; i < row->params.size(); ++i) {
            if (row->params[i].ctype != "bool") continue;
            SCOPED_TRACE(where(*row) + " argument " + row->params[i].name);
            Calls calls;
            auto args = calls.validArgs(*row, 0);
            std::vector<std::string> results;
            // 2 and 3 differ from 0 and 1 only above the lowest bit, so they must render exactly
            // like 0 and 1.
            for (uint64_t value : {0, 1, 2, 3}) {
                args[i] = value;
                results.push_back(calls.render(row->result, callSlot(row->slot, args)));
            }
            EXPECT_EQ(results[2], results[0]);
            EXPECT_EQ(results[3], results[1]);
            // A constructor's record must show the flag, so 0 and 1 give different results; other
            // members may answer alike.
            if (row->kind == "constructor") {
                EXPECT_NE(results[0], results[1]);
            }
        }
    }
}

// The rendering of each argument a constructor was given, by parameter.
std::vector<std::string> renderedArgs(Calls& calls, const ManifestRow& create,
                                      const std::vector<uint64_t>& args) {
    std::vector<std::string> rendered;
    for (size_t i = 0; i < args.size(); ++i) {
        const auto& ctype = create.params[i].ctype;
        // Texts are taken as the C string the word points to, handles by their text form, and
        // every other type as render shows it.
        if (ctype == "const char*") {
            rendered.push_back(reinterpret_cast<const char*>(args[i]));
        } else if (isHandle(ctype)) {
            rendered.push_back(textOf(reinterpret_cast<void*>(args[i])));
        } else {
            rendered.push_back(calls.render(ctype, args[i]));
        }
    }
    return rendered;
}

TEST(DataModelRows, ComponentsAndGettersAnswerTheFieldsInDeclaredOrder) {
    for (const auto* create : dataModelRows()) {
        // A create with no parameters has no fields to check.
        if (create->member != "create" || create->params.empty()) continue;
        SCOPED_TRACE(where(*create));
        Calls calls;
        // Seed 7 arguments; the rendering of argument N is the expected answer of component N+1
        // and of get_ plus that parameter's name.
        const auto args = calls.validArgs(*create, 7);
        void* record = calls.keep(reinterpret_cast<void*>(callSlot(create->slot, args)));
        ASSERT_NE(record, nullptr);
        const auto fields = renderedArgs(calls, *create, args);
        for (size_t n = 0; n < fields.size(); ++n) {
            const auto* component = findRow(create->path, "component" + std::to_string(n + 1));
            // A record may lack a component or a getter for a field; each one present is checked.
            if (component) {
                EXPECT_EQ(calls.render(component->result, callSlot(component->slot, {word(record)})),
                          fields[n])
                    << component->member;
            }
            const auto* getter = findRow(create->path, "get_" + create->params[n].name);
            if (getter) {
                EXPECT_EQ(calls.render(getter->result, callSlot(getter->slot, {word(record)})), fields[n])
                    << getter->member;
            }
        }
    }
}

TEST(DataModelRows, CopyBuildsFromItsArgumentsAloneAndEqualsCreate) {
    for (const auto* copy : dataModelRows()) {
        if (copy->member != "copy") continue;
        SCOPED_TRACE(where(*copy));
        const auto* create = findRow(copy->path, "create");
        const auto* equals = findRow(copy->path, "equals");
        Calls calls;
        // The receiver's fields come from seed 20 and copy's arguments from seed 41, so a copy
        // that read its receiver would not match made.
        void* receiver =
            calls.keep(reinterpret_cast<void*>(callSlot(create->slot, calls.validArgs(*create, 20))));
        const auto fields = calls.validArgs(*create, 41);  // odd distance: truth values differ too
        void* made = calls.keep(reinterpret_cast<void*>(callSlot(create->slot, fields)));
        std::vector<void*> receivers{receiver};
        // A receiver the copy never reads is also passed as NULL, which must give the same copy.
        if (copy->unreadReceiver) receivers.push_back(nullptr);
        for (void* self : receivers) {
            std::vector<uint64_t> args{word(self)};
            args.insert(args.end(), fields.begin(), fields.end());
            void* copied = calls.keep(reinterpret_cast<void*>(callSlot(copy->slot, args)));
            ASSERT_NE(copied, nullptr);
            EXPECT_EQ(textOf(copied), textOf(made));
            // equals answers its truth value in a full word; only the low byte is read.
            EXPECT_EQ(callSlot(equals->slot, {word(copied), word(made)}) & 0xFF, 1U);
            if (copy->path !=
                "data.synchronization.SyncResult") {  // its one field is an empty list either way
                EXPECT_NE(textOf(copied), textOf(receiver));
            }
        }
    }
}

TEST(DataModelRows, EqualsIsFalseForNullAndForAnotherClassWithTheSameFields) {
    for (const auto* equals : dataModelRows()) {
        if (equals->member != "equals") continue;
        SCOPED_TRACE(where(*equals));
        const auto* create = findRow(equals->path, "create");
        Calls calls;
        void* record =
            calls.keep(reinterpret_cast<void*>(callSlot(create->slot, calls.validArgs(*create, 0))));
        void* same = calls.keep(reinterpret_cast<void*>(callSlot(create->slot, calls.validArgs(*create, 0))));
        EXPECT_EQ(callSlot(equals->slot, {word(record), word(same)}) & 0xFF, 1U);
        // NULL as the other object gives false, and so does a text object holding the record's own
        // text form.
        EXPECT_EQ(callSlot(equals->slot, {word(record), 0}) & 0xFF, 0U);
        void* text = calls.keep(kUtil().stringToObject(textOf(record).c_str()).ref);
        EXPECT_EQ(callSlot(equals->slot, {word(record), word(text)}) & 0xFF, 0U);
        // Another record class built from arguments of the very same types and values.
        for (const auto* other : dataModelRows()) {
            if (other->member != "create" || other->path == create->path ||
                other->params.size() != create->params.size())
                continue;
            // Only classes whose parameters have the same C types, none of them a handle, can be
            // built from the record's own arguments.
            bool sameTypes = true;
            for (size_t i = 0; i < other->params.size(); ++i) {
                sameTypes = sameTypes && other->params[i].ctype == create->params[i].ctype &&
                            !isHandle(other->params[i].ctype);
            }
            if (!sameTypes) continue;
            void* foreign =
                calls.keep(reinterpret_cast<void*>(callSlot(other->slot, calls.validArgs(*create, 0))));
            EXPECT_EQ(callSlot(equals->slot, {word(record), word(foreign)}) & 0xFF, 0U) << other->path;
        }
    }
}

}  // namespace
}  // namespace com::kurno::sync::capi
