#pragma once

// The values the simulation follows, as texts a failure can show: what a device's host holds and
// what the server holds last for each item.

#include <map>
#include <string>
#include <vector>

#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/password.h"
#include "testing/server/server_protocol.h"

namespace kurno::testing::simulation {

// Title and url.
std::string valueOf(const com::kurno::sync::data::entity::Bookmark& bookmark);
// Host, login and password.
std::string valueOf(const com::kurno::sync::data::entity::Password& password);

// Per uuid.
std::map<std::string, std::string> valuesOf(
    const std::vector<com::kurno::sync::data::entity::Bookmark>& bookmarks);
std::map<std::string, std::string> valuesOf(
    const std::vector<com::kurno::sync::data::entity::Password>& passwords);

// Per uuid, the value of the server's last version of each item when that version is not deleted
// and can be read (not enciphered).
std::map<std::string, std::string> serverBookmarkValues(const std::vector<server::WireItem>& items);
std::map<std::string, std::string> serverPasswordValues(const std::vector<server::WireItem>& items);

}  // namespace kurno::testing::simulation
