/*
 * Keeps one server offset per entity name in a keyed table, each named property reading or writing
 * the row under its entity name. The macro below expands each getter and setter pair into calls to
 * offsetOf and setOffsetOf, so every property shares the same lookup and the same write.
 */
#include "sync/store/repository/internal/offset_repository.h"

#include "sync/data/entity_type_name.h"

namespace com::kurno::sync::data::repository::internal {

OffsetRepository::OptionalText OffsetRepository::offsetOf(const std::string& entityKey) const {
    const auto row = queries_.getOffset(entityKey).executeAsOneOrNull();
    // A missing row and a row holding NULL both answer none, so the caller pulls from the
    // beginning either way.
    return row ? row->offset_value() : std::nullopt;
}

void OffsetRepository::setOffsetOf(const std::string& entityKey, const OptionalText& value) const {
    queries_.insertOffset(entityKey, value);
}

// Undefined right after its uses, so the name does not reach later code.
#define KURNO_OFFSET_PROPERTY(getter, setter, entityName)             \
    OffsetRepository::OptionalText OffsetRepository::getter() const { \
        return offsetOf(entityName);                                  \
    }                                                                 \
    void OffsetRepository::setter(const OptionalText& value) const {  \
        setOffsetOf(entityName, value);                               \
    }

KURNO_OFFSET_PROPERTY(bookmarksOffset, setBookmarksOffset, EntityTypeName::BOOKMARK)
KURNO_OFFSET_PROPERTY(passwordsOffset, setPasswordsOffset, EntityTypeName::PASSWORD)
KURNO_OFFSET_PROPERTY(historyOffset, setHistoryOffset, EntityTypeName::HISTORY)
KURNO_OFFSET_PROPERTY(settingsOffset, setSettingsOffset, EntityTypeName::SETTING)
KURNO_OFFSET_PROPERTY(tabsOffset, setTabsOffset, EntityTypeName::TAB)
KURNO_OFFSET_PROPERTY(allowedPopupWebsitesOffset, setAllowedPopupWebsitesOffset,
                      EntityTypeName::ALLOWED_POPUP_WEBSITE)
KURNO_OFFSET_PROPERTY(allowedHttpWebsitesOffset, setAllowedHttpWebsitesOffset,
                      EntityTypeName::ALLOWED_HTTP_WEBSITE)

#undef KURNO_OFFSET_PROPERTY

}  // namespace com::kurno::sync::data::repository::internal
