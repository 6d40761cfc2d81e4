/*
 * Checks one bookmark through JSON and text. Encoding writes every field in declared order, with
 * null for the absent iconUrl; decoding yields an equal bookmark; and toString uses the
 * Name(field=value, ...) form.
 */
#include "sync/data/entity/bookmark.h"

#include <gtest/gtest.h>

#include "sync/data/json/json.h"

using com::kurno::sync::data::entity::Bookmark;
using com::kurno::sync::util::json;

TEST(Bookmark, RoundTrip) {
    Bookmark b("u", "t", "https://x", std::nullopt, 1, 2, false, "p", 3);
    const std::string text = json().encodeToString(b);
    EXPECT_EQ(
        text,
        R"({"uuid":"u","title":"t","url":"https://x","iconUrl":null,"createdAtMs":1,"updatedAtMs":2,"isFolder":false,"parentFolderUuid":"p","order":3})");
    EXPECT_EQ(json().decodeFromString<Bookmark>(text), b);
    EXPECT_EQ(b.toString(),
              "Bookmark(uuid=u, title=t, url=https://x, iconUrl=null, createdAtMs=1, updatedAtMs=2, "
              "isFolder=false, parentFolderUuid=p, order=3)");
}
