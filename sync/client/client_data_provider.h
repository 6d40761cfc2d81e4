#pragma once

#include <cstdint>
#include <vector>

#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/history.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/tab.h"
#include "sync/data/model/object.h"

namespace com::kurno::sync::client {

// The host's browser data, as the engine reads it. Operations are in slot order.
class ClientDataProvider : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.client.ClientDataProvider", util::Object)

    virtual std::vector<data::entity::AllowedHttpWebsite> getAllAllowedHttpWebsites() = 0;
    virtual std::vector<data::entity::AllowedPopupWebsite> getAllAllowedPopupWebsites() = 0;
    // The whole bookmark tree as one flat list, each item naming its parent folder by uuid.
    virtual std::vector<data::entity::Bookmark> getAllBookmarks() = 0;
    virtual std::vector<data::entity::Password> getAllPasswords() = 0;
    // At most maxCount entries (the engine asks for 10000).
    virtual std::vector<data::entity::History> getHistory(int32_t maxCount) = 0;
    // At most maxCount open tabs (the engine asks for 100).
    virtual std::vector<data::entity::Tab> getTabs(int32_t maxCount) = 0;
};

}  // namespace com::kurno::sync::client
