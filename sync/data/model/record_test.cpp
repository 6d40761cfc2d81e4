/*
 * Checks the shared record machinery through a few concrete types. The SyncItem codec is one
 * shared instance whose JSON keys can differ from its field names, and it reads and writes plain
 * Objects. Setting exposes its runtime type, indexed components and copy-with-replacement.
 * Equality across unrelated Object types is checked, along with the text forms and stack trace of
 * exceptions.
 */
#include "sync/data/model/record.h"

#include <gtest/gtest.h>

#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/setting.h"
#include "sync/data/json/json.h"
#include "sync/data/json/json_codec.h"
#include "sync/data/model/exception.h"
#include "sync/data/synchronization/sync_item.h"

namespace {

using namespace com::kurno::sync;
using data::entity::Bookmark;
using data::entity::Setting;
using data::entity::SettingType;
using data::synchronization::SyncItem;

// Hosts hold records as plain objects and reach their JSON form through the shared codec.
TEST(Record, SharedCodecReadsAndWritesPlainObjects) {
    const auto& codec = SyncItem::codec();
    // codec() must return the same instance on every call, so comparing raw pointers checks that
    // it is built only once.
    EXPECT_EQ(codec.get(), SyncItem::codec().get());
    EXPECT_EQ(codec->layout().serialName(), "com.kurno.sync.data.synchronization.SyncItem");
    // The fourth element's JSON key differs from its field name: the layout lists is_deleted,
    // while fieldNames lists isDeleted.
    EXPECT_EQ(codec->layout().elementNames(),
              (std::vector<std::string>{"uuid", "entity", "payload", "is_deleted"}));
    EXPECT_EQ(SyncItem::fieldNames(),
              (std::vector<std::string_view>{"uuid", "entity", "payload", "isDeleted"}));

    const std::shared_ptr<const util::Object> read =
        codec->read(util::json().parse(R"({"uuid":"u","entity":"tab","payload":"p"})", "test"));
    // The input has no is_deleted key, yet the read succeeds and equals a SyncItem built from
    // three arguments, so that key is not required on reading.
    EXPECT_TRUE(read->equals(SyncItem("u", "tab", "p")));
    std::string out;
    util::JsonWriter writer(out);
    codec->write(writer, *read);
    // Writing emits every key, including the is_deleted that was absent from the input, written as
    // false.
    EXPECT_EQ(out, R"({"uuid":"u","entity":"tab","payload":"p","is_deleted":false})");
}

TEST(Record, RuntimeIdentityComponentsAndEquality) {
    const Setting setting("k", SettingType::BoolType, "true");
    EXPECT_EQ(setting.type().qualifiedName(), "com.kurno.sync.data.entity.Setting");
    EXPECT_EQ(setting.type().simpleName(), "Setting");
    EXPECT_TRUE(setting.isInstanceOf(util::Object::staticType()));
    EXPECT_FALSE(setting.isInstanceOf(Bookmark::staticType()));
    EXPECT_EQ(setting.component<1>(), SettingType::BoolType);
    // with<N> returns a copy whose Nth component is replaced; index 2 is the third constructor
    // argument, which accepts nullopt.
    EXPECT_EQ(setting.with<2>(std::nullopt), Setting("k", SettingType::BoolType, std::nullopt));
    EXPECT_EQ(setting.with<0>("other").key(), "other");
    EXPECT_EQ(setting.key(), "k");  // the receiver is unchanged

    const util::FieldLayout layout("x", {});
    // equals between unrelated types is false in both directions, while an object that is not a
    // record still equals itself.
    EXPECT_FALSE(setting.equals(layout));
    EXPECT_FALSE(layout.equals(setting));
    EXPECT_TRUE(layout.equals(layout));
    // Objects that are not records show their class and an identity hash.
    EXPECT_EQ(layout.toString().rfind("com.kurno.sync.util.FieldLayout@", 0), 0u);
}

TEST(Exception, TextFormsAndStackTrace) {
    const util::KurnoException withMessage("boom");
    EXPECT_EQ(withMessage.toString(), "com.kurno.sync.util.KurnoException: boom");
    // An empty message drops both the colon and the text after it.
    EXPECT_EQ(util::KurnoException("").toString(), "com.kurno.sync.util.KurnoException");
    // An exception from outside the library is named by its standard type.
    EXPECT_EQ(util::exceptionText(std::runtime_error("x")), "std::runtime_error: x");
    EXPECT_EQ(util::exceptionStackTrace(withMessage).rfind("com.kurno.sync.util.KurnoException: boom\n", 0),
              0u);
    // The trace starts with the exception's text on its own line and contains at least one
    // tab-indented frame line.
    EXPECT_NE(util::exceptionStackTrace(withMessage).find("\tat "), std::string::npos);
}

}  // namespace
