#pragma once

#include <memory>
#include <string>

#include "sync/data/model/object.h"

namespace com::kurno::sync::data {

// The only entity names the library uses: the kind of a sync item, the "entity" of a pull or
// push, and the key of a stored server offset. One shared instance exists for hosts that
// reach the names through an object; code reads the class-level constants (from functions,
// not from namespace-scope initializers of other files, whose order against these is unspecified).
class EntityTypeName final : public util::Object {
public:
    inline static const std::string ALLOWED_HTTP_WEBSITE = "allowed_http_website";
    inline static const std::string ALLOWED_POPUP_WEBSITE = "allowed_popup_website";
    inline static const std::string BOOKMARK = "bookmark";
    inline static const std::string HISTORY = "history";
    inline static const std::string PASSWORD = "password";
    inline static const std::string SETTING = "setting";
    inline static const std::string TAB = "tab";

    KURNO_OBJECT_TYPE("com.kurno.sync.data.EntityTypeName", util::Object)

    static const std::shared_ptr<const EntityTypeName>& instance() {
        static const std::shared_ptr<const EntityTypeName> shared(new EntityTypeName());
        return shared;
    }

private:
    EntityTypeName() = default;
};

}  // namespace com::kurno::sync::data
