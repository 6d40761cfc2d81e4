#pragma once

namespace com::kurno::sync::data {

// Fixed folders of the bookmark tree, shared by the bookmark record, the merge and the synchronizer.
inline constexpr const char* BASE_FOLDER_UUID = "11111111-1111-1111-1111-111111111111";
inline constexpr const char* DESKTOP_BOOKMARKS_BAR_UUID = "11111111-1111-1111-1111-222222222222";
inline constexpr const char* ROOT_FOLDER_UUID = "11111111-1111-1111-1111-000000000000";

}  // namespace com::kurno::sync::data
