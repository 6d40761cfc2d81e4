/*
 * Immutable record of one bookmark or folder, written to and read from JSON through the field list
 * in fields(), whose order is the key order written. Two helpers tell the base folder and the
 * bookmarks root apart by comparing the uuid with fixed folder ids.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/data/folder_ids.h"
#include "sync/data/model/record.h"

namespace com::kurno::sync::data::entity {

// One bookmark or folder of the host's bookmark tree.
class Bookmark final : public util::Record<Bookmark> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.entity.Bookmark";

    // Stores each value as given, without checks.
    Bookmark(std::string uuid, std::string title, std::string url, std::optional<std::string> iconUrl,
             int64_t createdAtMs, int64_t updatedAtMs, bool isFolder,
             std::optional<std::string> parentFolderUuid, int32_t order)
        : uuid_(std::move(uuid)),
          title_(std::move(title)),
          url_(std::move(url)),
          iconUrl_(std::move(iconUrl)),
          createdAtMs_(createdAtMs),
          updatedAtMs_(updatedAtMs),
          isFolder_(isFolder),
          parentFolderUuid_(std::move(parentFolderUuid)),
          order_(order) {}

    static constexpr auto fields() {
        using util::field;
        // Only iconUrl may be missing when read. parentFolderUuid must be present as a key but may
        // be null, and absent optionals are written as null.
        return std::tuple{field("uuid", &Bookmark::uuid_),
                          field("title", &Bookmark::title_),
                          field("url", &Bookmark::url_),
                          field("iconUrl", &Bookmark::iconUrl_, {.optional = true}),
                          field("createdAtMs", &Bookmark::createdAtMs_),
                          field("updatedAtMs", &Bookmark::updatedAtMs_),
                          field("isFolder", &Bookmark::isFolder_),
                          field("parentFolderUuid", &Bookmark::parentFolderUuid_),
                          field("order", &Bookmark::order_)};
    }

    // Accessors return references into the record, valid while it lives.
    const std::string& uuid() const { return uuid_; }
    const std::string& title() const { return title_; }
    const std::string& url() const { return url_; }
    const std::optional<std::string>& iconUrl() const { return iconUrl_; }
    int64_t createdAtMs() const { return createdAtMs_; }
    int64_t updatedAtMs() const { return updatedAtMs_; }
    bool isFolder() const { return isFolder_; }
    const std::optional<std::string>& parentFolderUuid() const { return parentFolderUuid_; }
    int32_t order() const { return order_; }

    // Exact string comparison; a uuid matching neither constant gives false for both helpers.
    bool isBaseFolder() const { return uuid_ == BASE_FOLDER_UUID; }
    bool isBookmarksRoot() const { return uuid_ == ROOT_FOLDER_UUID; }

private:
    std::string uuid_;
    std::string title_;
    std::string url_;
    std::optional<std::string> iconUrl_;
    // Millisecond times as signed 64-bit integers.
    int64_t createdAtMs_;
    int64_t updatedAtMs_;
    bool isFolder_;
    std::optional<std::string> parentFolderUuid_;
    int32_t order_;
};

}  // namespace com::kurno::sync::data::entity
