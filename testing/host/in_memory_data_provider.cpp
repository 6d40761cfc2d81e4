/*
 * Each getter first records its call, either as a count or as the limit it was given, and then
 * returns a copy of the list the test set. The bookmark and password getters also run the test's
 * hooks around taking that copy, so a change made in a hook lands either in the answer or just
 * after it.
 */
#include "testing/host/in_memory_data_provider.h"

namespace kurno::testing {

using namespace com::kurno::sync::data::entity;

std::vector<AllowedHttpWebsite> InMemoryDataProvider::getAllAllowedHttpWebsites() {
    // Both allowed-website getters raise this one shared counter, so the count is their total.
    ++allowedWebsitesCalls_;
    return allowedHttpWebsites;
}

std::vector<AllowedPopupWebsite> InMemoryDataProvider::getAllAllowedPopupWebsites() {
    ++allowedWebsitesCalls_;
    return allowedPopupWebsites;
}

std::vector<Bookmark> InMemoryDataProvider::getAllBookmarks() {
    ++bookmarksCalls_;
    // A change made by beforeRead shows in this answer.
    if (beforeRead) beforeRead();
    std::vector<Bookmark> answer = bookmarks;
    // A change made by afterRead is missing from the answer already taken.
    if (afterRead) afterRead();
    return answer;
}

std::vector<Password> InMemoryDataProvider::getAllPasswords() {
    ++passwordsCalls_;
    // Passwords run only the afterRead hook. They have no beforeRead hook.
    std::vector<Password> answer = passwords;
    if (afterRead) afterRead();
    return answer;
}

std::vector<History> InMemoryDataProvider::getHistory(int32_t maxCount) {
    historyLimits_.push_back(maxCount);
    return history;
}

std::vector<Tab> InMemoryDataProvider::getTabs(int32_t maxCount) {
    tabsLimits_.push_back(maxCount);
    return tabs;
}

}  // namespace kurno::testing
