/*
 * Saves a simulated host's data lists and its readable settings as JSON, one line per list, and
 * loads them back. Saving writes a ".partial" file beside the target and renames it over the
 * target once the flush succeeds. Loading replaces each list from its line and then applies the
 * saved settings through the engine's settings applier.
 */
#include "testing/simulation/host_state_file.h"

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "sync/client/settings/client_settings_applier.h"
#include "sync/client/settings/setting_snapshot.h"
#include "sync/data/json/json.h"

namespace kurno::testing::simulation {

namespace {

namespace entity = com::kurno::sync::data::entity;
using com::kurno::sync::util::json;

// Every setting the host gives, as it is synced.
std::vector<entity::Setting> readableSettings(const FakeClientSettings& settings) {
    std::vector<entity::Setting> all;
    for (const auto key : com::kurno::sync::data::settings::settingKeyValues())
        if (auto setting = com::kurno::sync::data::adapter::toSetting(key, settings)) all.push_back(*setting);
    return all;
}

template <class T>
void readLine(std::istream& in, std::vector<T>& into) {
    std::string line;
    // A file with fewer lines than lists fails here, and the lists read before it have already
    // been replaced.
    if (!std::getline(in, line)) throw std::runtime_error("the host state file ends early");
    into = json().decodeFromString<std::vector<T>>(line);
}

}  // namespace

// One line a list, in this order: bookmarks, passwords, history, tabs, popup websites, http
// websites, settings.
void saveHostState(const InMemoryDataProvider& data, const FakeClientSettings& settings,
                   const std::filesystem::path& file) {
    // concat appends to the file name itself: state.json becomes state.json.partial.
    const auto partial = std::filesystem::path(file).concat(".partial");
    {
        std::ofstream out(partial, std::ios::trunc);
        out << json().encodeToString(data.bookmarks) << '\n'
            << json().encodeToString(data.passwords) << '\n'
            << json().encodeToString(data.history) << '\n'
            << json().encodeToString(data.tabs) << '\n'
            << json().encodeToString(data.allowedPopupWebsites) << '\n'
            << json().encodeToString(data.allowedHttpWebsites) << '\n'
            << json().encodeToString(readableSettings(settings)) << '\n';
        // The flush is checked inside the block, and the stream closes at the block's end, before
        // the rename.
        if (!out.flush()) throw std::runtime_error("cannot write the host state file");
    }
    // Reached only after a good flush. A throw above leaves the old file whole and the partial
    // file behind.
    std::filesystem::rename(partial, file);
}

void loadHostState(InMemoryDataProvider& data, FakeClientSettings& settings,
                   const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("no host state file");
    readLine(in, data.bookmarks);
    readLine(in, data.passwords);
    readLine(in, data.history);
    readLine(in, data.tabs);
    readLine(in, data.allowedPopupWebsites);
    readLine(in, data.allowedHttpWebsites);
    std::vector<entity::Setting> saved;
    readLine(in, saved);
    // The applier writes through the host's interface; the settings object itself is not owned.
    const com::kurno::sync::synchronization::impl::ClientSettingsApplier applier(
        std::shared_ptr<FakeClientSettings>(&settings, [](FakeClientSettings*) {}));
    // Settings are applied in their saved order, and only after every list has loaded.
    for (const auto& setting : saved)
        applier.applySetting(setting);
}

}  // namespace kurno::testing::simulation
