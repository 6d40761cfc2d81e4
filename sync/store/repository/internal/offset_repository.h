#pragma once

#include <optional>
#include <string>

#include "sync/store/internal/offset_queries.h"

namespace com::kurno::sync::data::repository::internal {

// The server offset of each entity name. None means: pull from the beginning.
class OffsetRepository {
public:
    using OptionalText = std::optional<std::string>;

    explicit OffsetRepository(store::internal::OffsetQueries queries) : queries_(std::move(queries)) {}

    OptionalText bookmarksOffset() const;
    void setBookmarksOffset(const OptionalText& value) const;
    OptionalText passwordsOffset() const;
    void setPasswordsOffset(const OptionalText& value) const;
    OptionalText historyOffset() const;
    void setHistoryOffset(const OptionalText& value) const;
    OptionalText settingsOffset() const;
    void setSettingsOffset(const OptionalText& value) const;
    OptionalText tabsOffset() const;
    void setTabsOffset(const OptionalText& value) const;
    OptionalText allowedPopupWebsitesOffset() const;
    void setAllowedPopupWebsitesOffset(const OptionalText& value) const;
    OptionalText allowedHttpWebsitesOffset() const;
    void setAllowedHttpWebsitesOffset(const OptionalText& value) const;

    // The offset stored under an entity name; writing none keeps the row, holding NULL.
    OptionalText offsetOf(const std::string& entityKey) const;
    void setOffsetOf(const std::string& entityKey, const OptionalText& value) const;

private:
    store::internal::OffsetQueries queries_;
};

}  // namespace com::kurno::sync::data::repository::internal
