#include "testing/simulation/simulation.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "sync/client/log.h"
#include "sync/data/folder_ids.h"
#include "sync/data/settings/setting_key.h"
#include "sync/platform/time.h"
#include "testing/server/fault_script.h"
#include "testing/server/server_protocol.h"
#include "testing/simulation/device_process.h"
#include "testing/simulation/expected_state.h"
#include "testing/simulation/expected_values.h"
#include "testing/simulation/held_values.h"
#include "testing/simulation/host_call_observer.h"
#include "testing/simulation/simulated_device.h"

namespace kurno::testing::simulation {

namespace {

namespace entity = com::kurno::sync::data::entity;
namespace syncdata = com::kurno::sync::data::synchronization;
namespace encryption = com::kurno::sync::encryption;
using com::kurno::sync::data::settings::FontSize;
using com::kurno::sync::data::settings::SettingKey;
using server::Fault;
using server::LocalSyncServer;
using ActionType = syncdata::ActionType;
using SyncScope = syncdata::SyncScope;
using com::kurno::sync::synchronization::SyncManager;

const std::vector<SyncScope> kAllScopes = {SyncScope::BOOKMARKS, SyncScope::HISTORY, SyncScope::SETTINGS,
                                           SyncScope::TABS, SyncScope::PASSWORDS};
constexpr std::array<const char*, 5> kScopeNames = {"BOOKMARKS", "HISTORY", "SETTINGS", "TABS", "PASSWORDS"};

// The kinds the model follows, under their entity names on the wire.
constexpr const char* kBookmark = "bookmark";
constexpr const char* kPassword = "password";
constexpr const char* kHistory = "history";
constexpr const char* kPopupWebsite = "allowed_popup_website";
constexpr const char* kHttpWebsite = "allowed_http_website";
const std::vector<std::string> kModelKinds = {kBookmark, kPassword, kHistory, kPopupWebsite, kHttpWebsite};
constexpr const char* kSetting = "setting";
const std::vector<std::string> kServerEntities = {kBookmark, kPassword,     kHistory,    "setting",
                                                  "tab",     kPopupWebsite, kHttpWebsite};

// Every password of the run contains this, so a password in the clear is easy to find.
constexpr const char* kSecretMark = "pw-Secret-";
// Syncs of every device until the server stops changing; a run that needs more is a defect.
constexpr int kMaxQuietRounds = 6;
// The server answers pulls in pages this small, so that syncs page through their items (and
// faults and crashes land between pages).
constexpr size_t kServerPageSize = 8;
// A notice sent during a run is done at once unless the run holds the database in a
// transaction; then it lands when the transaction ends, and the run goes on meanwhile.
constexpr std::chrono::seconds kNoticeWait{2};
// How many host calls a kind of sync makes is learnt from its last run; until then, this many.
constexpr int kFirstGuessOfHostCalls = 16;

const char* scopeName(SyncScope scope) {
    return kScopeNames.at(static_cast<size_t>(scope));
}

SyncScope scopeOfKind(const std::string& kind) {
    if (kind == kBookmark) return SyncScope::BOOKMARKS;
    if (kind == kPassword) return SyncScope::PASSWORDS;
    if (kind == kHistory) return SyncScope::HISTORY;
    return SyncScope::SETTINGS;
}

bool isFixedFolder(const std::string& uuid) {
    return uuid == com::kurno::sync::data::ROOT_FOLDER_UUID ||
           uuid == com::kurno::sync::data::DESKTOP_BOOKMARKS_BAR_UUID ||
           uuid == com::kurno::sync::data::BASE_FOLDER_UUID;
}

template <class Item>
std::vector<std::string> uuidsOf(const std::vector<Item>& items) {
    std::vector<std::string> uuids;
    for (const auto& item : items)
        uuids.push_back(item.uuid());
    return uuids;
}

template <class Website>
std::vector<std::string> hostsOf(const std::vector<Website>& websites) {
    std::vector<std::string> hosts;
    for (const auto& website : websites)
        hosts.push_back(website.host());
    return hosts;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const auto& text : texts)
        all += (all.empty() ? "" : " ") + text;
    return all;
}

struct BoolSetting {
    SettingKey key;
    bool ClientSettingsValues::*value;
    const char* name;
};

const std::vector<BoolSetting> kBoolSettings = {
    {SettingKey::AD_BLOCK_ENABLED, &ClientSettingsValues::adBlockEnabled, "adBlockEnabled"},
    {SettingKey::DO_NOT_TRACK_ENABLED, &ClientSettingsValues::doNotTrackEnabled, "doNotTrackEnabled"},
    {SettingKey::HTTPS_EVERYWHERE_ENABLED, &ClientSettingsValues::httpsEverywhereEnabled,
     "httpsEverywhereEnabled"},
    {SettingKey::CRASH_REPORTING_ENABLED, &ClientSettingsValues::crashReportingEnabled,
     "crashReportingEnabled"},
    {SettingKey::SEARCH_SUGGESTIONS_ENABLED, &ClientSettingsValues::searchSuggestionsEnabled,
     "searchSuggestionsEnabled"},
};

// The names of the settings the users change, with their values as texts.
std::map<std::string, std::string> settingValues(const ClientSettingsValues& values) {
    std::map<std::string, std::string> texts = {
        {"fontSize", std::to_string(static_cast<int>(values.fontSize))}};
    for (const auto& setting : kBoolSettings)
        texts[setting.name] = values.*setting.value ? "true" : "false";
    return texts;
}

std::string settingsDifference(const ClientSettingsValues& these, const ClientSettingsValues& those) {
    const auto theseTexts = settingValues(these);
    const auto thoseTexts = settingValues(those);
    std::string difference;
    for (const auto& [name, value] : theseTexts)
        if (thoseTexts.at(name) != value)
            difference +=
                (difference.empty() ? "" : ", ") + name + " " + value + " vs " + thoseTexts.at(name);
    return difference.empty() ? "in settings no user changes" : difference;
}

struct ScriptedFault {
    const char* name;
    Fault fault;
    bool pullOnly;
    // The engine answers it by clearing the scope's local sync state (offset, snapshot and the
    // deletions not pushed yet) and syncing it anew.
    bool resetsScope = false;
    // The same on a pull only: the engine reads a pull's 409 by its code, whatever name the
    // server gives it, as an offset it no longer knows.
    bool resetsScopeOnPull = false;
};

// What a misbehaving server or network can do to one request.
std::vector<ScriptedFault> faultTable() {
    return {
        {"error 500", Fault::errorCode(500, "INTERNAL_ERROR"), false},
        {"error 400", Fault::errorCode(400, "BAD_REQUEST"), false},
        {"error 401", Fault::errorCode(401, "UNAUTHORIZED"), false},
        {"error 403", Fault::errorCode(403, "INVALID_ENCRYPTION_KEY"), false, true},
        {"error 404", Fault::errorCode(404, "ENCRYPTION_DISABLED"), false, true},
        {"error 409 conflict", Fault::errorCode(409, "CONFLICT"), false, false, true},
        {"error 409 offset", Fault::errorCode(409, "INVALID_OFFSET"), false, true},
        {"http 502", Fault::httpStatus(502, "Bad Gateway"), false},
        {"http 503", Fault::httpStatus(503, "Service Unavailable"), false},
        {"not json", Fault::rawReply("<html>busy</html>"), false},
        // Malformed replies that the client can tell from an answer: a reply that reads as a
        // success (a push "accepted" with an offset the server never gave) cannot be told from a
        // real one by any client, and what it loses is the server's doing.
        {"wrong json", Fault::rawReply("{\"offset\":[1,2,3],\"has_more\":\"no\"}"), false},
        {"invalid utf-8", Fault::rawReply("{\"offset\":\"a\",\"has_more\":\xff\xfe}"), false},
        {"truncated", Fault::truncatedReply(12), false},
        {"dropped connection", Fault::dropConnection(), false},
        {"stalled", Fault::delayed(std::chrono::milliseconds(1500)), false},
        {"endless has_more", Fault::endlessHasMore(), true},
    };
}

class Simulation {
public:
    explicit Simulation(const SimulationOptions& options)
        : options_(options), random_(options.seed), scatterRandom_(~options.seed) {
        for (int i = 0; i < options.devices; ++i) {
            devices_.push_back(std::make_unique<SimulatedDevice>(
                ServerAccess{server_.baseUrl(), server_.certificate().certificateFile(),
                             LocalSyncServer::stallTimeouts()},
                "device-" + std::to_string(i + 1)));
            observers_.push_back(std::make_unique<HostCallObserver>(*devices_.back()));
            successes_.emplace_back();
            deletions_.emplace_back();
            passwordsStale_.push_back(false);
            ownChanges_.emplace_back();
        }
        followValues();
    }

    SimulationOutcome run() {
        // The engine's clock is the host's, in milliseconds, as a browser wires it; without it
        // the engine falls back to whole seconds.
        com::kurno::sync::platform::Time::instance()->setTimeSource([] { return realTimeMs(); });
        try {
            for (auto& device : devices_) {
                device->data->bookmarks = fixedFolders();
                device->open();
            }
            for (step_ = 1; step_ <= options_.steps; ++step_)
                takeStep();
            settle("after the scenario");
            check("after the scenario");
            reopenAll();
        } catch (const std::exception& failure) {
            fail("step " + std::to_string(step_) + ": exception " + failure.what());
        }
        com::kurno::sync::platform::Time::instance()->setTimeSource({});
        return std::move(outcome_);
    }

private:
    // ---- randomness and bookkeeping

    size_t below(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random_); }
    // Removes one item picked at random from a list that is not empty and answers it.
    template <class Item>
    Item takeRandom(std::vector<Item>& items) {
        return takeAt(items, below(items.size()));
    }

    template <class Item>
    static Item takeAt(std::vector<Item>& items, size_t position) {
        const auto picked = items.begin() + static_cast<std::ptrdiff_t>(position);
        Item taken = *picked;
        items.erase(picked);
        return taken;
    }

    // The device's own changes (uuids, hosts, setting names) that no successful sync of their
    // scope has followed yet: most likely still waiting in its outboxes.
    void noteOwnChange(size_t index, SyncScope scope, const std::string& id) {
        ownChanges_[index].emplace_back(scope, id);
    }

    bool isOwnPendingChange(size_t index, const std::string& id) const {
        return std::any_of(ownChanges_[index].begin(), ownChanges_[index].end(),
                           [&](const auto& change) { return change.second == id; });
    }

    // Where in ids the user changes something. While a sync runs, mostly one of the device's own
    // pending changes, which the run may be pushing right then.
    size_t pickPosition(size_t index, const std::vector<std::string>& ids) {
        if (!duringRun_.empty() && chance(0.7)) {
            std::vector<size_t> own;
            for (size_t i = 0; i < ids.size(); ++i)
                if (isOwnPendingChange(index, ids[i])) own.push_back(i);
            if (!own.empty()) return own[below(own.size())];
        }
        return below(ids.size());
    }

    // Which of the items the user edits. While a sync runs, mostly one another device edited too,
    // whose newer version the run may be about to apply.
    size_t pickEdited(size_t index, const std::string& kind, const std::vector<std::string>& uuids) {
        if (duringRun_.empty() || !std::bernoulli_distribution(0.7)(scatterRandom_))
            return below(uuids.size());
        std::vector<size_t> editedElsewhere;
        for (size_t i = 0; i < uuids.size(); ++i)
            if (editedByAnother(index, kind, uuids[i])) editedElsewhere.push_back(i);
        if (editedElsewhere.empty()) return below(uuids.size());
        return editedElsewhere[std::uniform_int_distribution<size_t>(
            0, editedElsewhere.size() - 1)(scatterRandom_)];
    }

    bool editedByAnother(size_t index, const std::string& kind, const std::string& uuid) const {
        const auto kindEdits = edits_.find(kind);
        if (kindEdits == edits_.end()) return false;
        const auto itemEdits = kindEdits->second.find(uuid);
        return itemEdits != kindEdits->second.end() &&
               std::any_of(itemEdits->second.begin(), itemEdits->second.end(),
                           [index](const Edit& edit) { return edit.device != index; });
    }

    bool chance(double probability) { return std::bernoulli_distribution(probability)(random_); }

    std::string newUuid() {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string uuid;
        for (int i = 0; i < 32; ++i) {
            if (i == 8 || i == 12 || i == 16 || i == 20) uuid += '-';
            uuid += kHex[below(16)];
        }
        return uuid;
    }

    // Host times only move forward, two changes never share a millisecond, and no change is
    // stamped later than the clock the engine reads: a host stamps its changes with the real time.
    static int64_t realTimeMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    int64_t tick() {
        while (realTimeMs() <= clock_)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        clock_ = realTimeMs();
        return clock_;
    }

    int serial() { return ++serial_; }

    void trace(const SimulatedDevice& device, const std::string& what) {
        outcome_.trace.push_back("step " + std::to_string(step_) + " " + device.id() + " " + duringRun_ +
                                 what);
    }

    void fail(const std::string& what) { outcome_.failures.push_back(what); }

    static std::vector<entity::Bookmark> fixedFolders() {
        const std::string root = com::kurno::sync::data::ROOT_FOLDER_UUID;
        return {entity::Bookmark(root, "Bookmarks", "", std::nullopt, 10, 10, true, std::nullopt, 0),
                entity::Bookmark(com::kurno::sync::data::DESKTOP_BOOKMARKS_BAR_UUID, "Bookmarks bar", "",
                                 std::nullopt, 10, 10, true, root, 0)};
    }

    // An edit the deleting device may not have seen: one by another device that did not reach
    // the server and come back to the deleting device before the deletion.
    struct Edit {
        size_t device;
        int step;
    };
    struct Deletion {
        std::string kind;
        std::string uuid;
        int step;
    };

    void noteEdit(size_t device, const std::string& kind, const std::string& uuid) {
        edits_[kind][uuid].push_back(Edit{device, step_});
        expected_.edited(kind, uuid);
    }

    bool sawEveryEdit(size_t device, const std::string& kind, const std::string& uuid) const {
        const auto kindEdits = edits_.find(kind);
        if (kindEdits == edits_.end()) return true;
        const auto itemEdits = kindEdits->second.find(uuid);
        if (itemEdits == kindEdits->second.end()) return true;
        const auto scope = scopeOfKind(kind);
        for (const auto& edit : itemEdits->second) {
            if (edit.device == device) continue;
            const auto pushed = firstSuccessAfter(edit.device, scope, edit.step);
            if (!pushed || !firstSuccessAfter(device, scope, *pushed)) return false;
        }
        return true;
    }

    std::optional<int> firstSuccessAfter(size_t device, SyncScope scope, int step) const {
        const auto found = successes_[device].find(scope);
        if (found == successes_[device].end()) return std::nullopt;
        for (const int success : found->second)
            if (success > step) return success;
        return std::nullopt;
    }

    // Bookmarks and passwords merge by the host's stamps, settings by which device pushed first.
    void followValues() {
        values_.follow(kBookmark, ExpectedValues::Rule::NewestWins);
        values_.follow(kPassword, ExpectedValues::Rule::NewestWins);
        values_.follow(kSetting, ExpectedValues::Rule::ServerFirst,
                       [this](const ExpectedValues::Write& earlier, const ExpectedValues::Write& later) {
                           return received(earlier, later, SyncScope::SETTINGS);
                       });
        // A device's first sync pushes all its settings, as they were at its start among them.
        for (size_t device = 0; device < devices_.size(); ++device)
            for (const auto& [name, value] : settingValues(ClientSettingsValues{}))
                noteValue(device, kSetting, name, 0, value);
    }

    // A write reaches another device when a sync of its own device after it got through and then
    // a sync of the other device did; one made while a sync runs waits for the next.
    bool received(const ExpectedValues::Write& earlier, const ExpectedValues::Write& later,
                  SyncScope scope) const {
        const auto pushed = firstSuccessAfter(earlier.device, scope, earlier.step);
        if (!pushed) return false;
        const auto pulled = firstSuccessAfter(later.device, scope, *pushed);
        return pulled && *pulled < later.step;
    }

    void noteValue(size_t device, const std::string& kind, const std::string& key, int64_t timeMs,
                   const std::string& value) {
        values_.written(kind, key,
                        ExpectedValues::Write{device, devices_[device]->id(), step_, timeMs, value});
    }

    void noteDeletion(size_t device, const std::string& kind, const std::string& uuid) {
        expected_.deleted(kind, uuid);
        values_.deleted(kind, uuid);
        // A deletion made while a sync runs is not taken as pushed by that sync.
        deletions_[device].push_back(Deletion{kind, uuid, duringRun_.empty() ? step_ : step_ + 1});
        // A device whose password offset went stale with a key switch clears its password state,
        // pending deletions included, at its next passwords sync.
        const bool dropped = kind == kPassword && passwordsStale_[device];
        if (dropped || (kind == kPassword && staleDeviceHolds(device, uuid)) ||
            !sawEveryEdit(device, kind, uuid))
            expected_.makeDeletionOpen(kind, uuid);
    }

    // After a key switch a device's next passwords sync is a first sync with no last sync time:
    // a password it still holds counts as changed since then and wins over a deletion it pulls,
    // so it is pushed again.
    bool staleDeviceHolds(size_t deletingDevice, const std::string& uuid) const {
        for (size_t i = 0; i < devices_.size(); ++i) {
            if (i == deletingDevice || !passwordsStale_[i]) continue;
            const auto held = uuidsOf(devices_[i]->data->passwords);
            if (std::find(held.begin(), held.end(), uuid) != held.end()) return true;
        }
        return false;
    }

    // The device's deletions of these kinds that no successful sync has pushed yet may be
    // cleared with the scope's state: the items may come back from another device.
    void openPendingDeletions(size_t device, const std::set<std::string>& kinds) {
        for (const auto& deletion : deletions_[device])
            if (kinds.count(deletion.kind) &&
                !firstSuccessAfter(device, scopeOfKind(deletion.kind), deletion.step - 1))
                expected_.makeDeletionOpen(deletion.kind, deletion.uuid);
    }

    static std::set<std::string> kindsOf(const std::vector<SyncScope>& scopes) {
        std::set<std::string> kinds;
        for (const auto& kind : kModelKinds)
            if (std::find(scopes.begin(), scopes.end(), scopeOfKind(kind)) != scopes.end())
                kinds.insert(kind);
        return kinds;
    }

    // A change notice as a browser sends it: between syncs on the calling thread; while a sync
    // runs, from another thread, as for a change its user makes in the meantime. That thread
    // sends its notices one after another: one still waiting for the run's transaction holds
    // back the ones after it, so that an allow and the removal after it land in their order.
    template <class Notice>
    void notify(SimulatedDevice& device, Notice notice) {
        auto& engine = device.engine();
        if (duringRun_.empty()) return notice(engine);
        auto earlier = lateNotices_.empty() ? std::shared_future<void>() : lateNotices_.back();
        auto done = std::async(std::launch::async, [&engine, notice, earlier] {
                        if (earlier.valid()) earlier.wait();
                        notice(engine);
                    }).share();
        if (done.wait_for(kNoticeWait) == std::future_status::ready) return done.get();
        lateNotices_.push_back(std::move(done));
        outcome_.trace.push_back("  (the notice waits for the run's transaction: timing-dependent)");
    }

    void awaitLateNotices() {
        auto late = std::move(lateNotices_);
        lateNotices_.clear();
        for (auto& notice : late)
            notice.get();
    }

    // ---- one step

    using Action = void (Simulation::*)(size_t, SimulatedDevice&);
    struct Weighted {
        int weight;
        Action action;
    };

    Action pickAction(const std::vector<Weighted>& actions) {
        int total = 0;
        for (const auto& weighted : actions)
            total += weighted.weight;
        int pick = static_cast<int>(below(static_cast<size_t>(total)));
        for (const auto& weighted : actions) {
            pick -= weighted.weight;
            if (pick < 0) return weighted.action;
        }
        return actions.back().action;
    }

    void takeStep() {
        const size_t index = below(devices_.size());
        auto& device = *devices_[index];
        const auto journalStart = server_.journal().entries().size();
        const auto keyStart = serverKey();
        keySwitchDuringRun_.reset();
        armedDelay_ = std::chrono::milliseconds(0);
        static const std::vector<Weighted> kActions = {
            {6, &Simulation::addBookmark},      {3, &Simulation::editBookmark},
            {3, &Simulation::moveBookmark},     {2, &Simulation::deleteBookmark},
            {3, &Simulation::addPassword},      {2, &Simulation::editPassword},
            {2, &Simulation::deletePassword},   {3, &Simulation::addHistory},
            {1, &Simulation::editHistory},      {1, &Simulation::deleteHistory},
            {2, &Simulation::openTab},          {1, &Simulation::closeTab},
            {2, &Simulation::changeSetting},    {2, &Simulation::changeWebsites},
            {2, &Simulation::switchEncryption}, {2, &Simulation::enterKeyPhrase},
            {12, &Simulation::syncSome},        {3, &Simulation::crashDuringSync},
        };
        (this->*pickAction(kActions))(index, device);
        const std::string when = "step " + std::to_string(step_);
        if (!keySwitchDuringRun_) {
            if (serverKey() == keyStart)
                checkNoPasswordSentInClear(when, journalStart, std::nullopt, keyStart);
            return;
        }
        const auto& keySwitch = *keySwitchDuringRun_;
        checkNoPasswordSentInClear(when, journalStart, keySwitch.journalBefore, keyStart);
        if (serverKey() == keySwitch.keyAfter)
            checkNoPasswordSentInClear(when, keySwitch.journalAfter, std::nullopt, keySwitch.keyAfter);
    }

    // ---- changes while a sync runs

    // What one device's sync meets at one of its calls to its host: its user changes something
    // and the browser reports it from another thread, or another device switches the key.
    struct RunEvent {
        bool keySwitch = false;
        // The call it comes at: the callNumber-th, or the first whose name starts with callName.
        int callNumber = 0;
        std::string callName;
        // The entity whose items the user changes; any when empty.
        std::string entity;
        size_t otherDevice = 0;
        // Instead of one change at one call: changes at any of the run's calls, each call with
        // this chance, and half of the calls after the server refused a request, up to the start
        // of the next entity's run (where a scope reset lands).
        double chancePerCall = 0;
        std::vector<std::string> entities;
    };

    // What the run logs when the server refused a request or its reply was unusable.
    static bool isRefusal(const std::string& call) {
        static const std::vector<std::string> kRefusals = {"Response has error", "Pull failed", "Push failed",
                                                           "Push error", "Synchronization conflict"};
        return std::any_of(kRefusals.begin(), kRefusals.end(), [&](const std::string& refusal) {
            return call.find(refusal) != std::string::npos;
        });
    }

    static std::vector<std::string> entitiesOf(const std::vector<SyncScope>& scopes) {
        std::vector<std::string> entities;
        for (const auto scope : scopes) {
            if (scope == SyncScope::BOOKMARKS) entities.push_back(kBookmark);
            if (scope == SyncScope::HISTORY) entities.push_back(kHistory);
            if (scope == SyncScope::TABS) entities.push_back("tab");
            if (scope == SyncScope::PASSWORDS) entities.push_back(kPassword);
            if (scope == SyncScope::SETTINGS)
                entities.insert(entities.end(), {"setting", kPopupWebsite, kHttpWebsite});
        }
        return entities;
    }

    // The run's log lines between its read of what it pushes and its clean-up.
    static std::string someMomentBeforeCleanUp(size_t pick) {
        static const std::vector<std::string> kMoments = {"Merging...", "Applying changes on a client...",
                                                          "Pushing data to the server...", "Cleaning up...."};
        return kMoments.at(pick);
    }

    int expectedHostCalls(const std::vector<SyncScope>& scopes) const {
        const auto known = hostCalls_.find(describeSync(scopes));
        return known == hostCalls_.end() ? kFirstGuessOfHostCalls : std::max(known->second, 1);
    }

    std::optional<RunEvent> someRunEvent(size_t index, const std::vector<SyncScope>& scopes) {
        RunEvent event;
        if (!chance(0.5)) {
            // Drawn apart so that runs without these changes replay as they did before them.
            if (!std::bernoulli_distribution(0.5)(scatterRandom_)) return std::nullopt;
            // Mostly about two changes a run; now and then a user busy at every call.
            const bool busy = std::bernoulli_distribution(0.1)(scatterRandom_);
            event.chancePerCall =
                busy ? 1.0 : 2.0 / std::max(expectedHostCalls(scopes), kFirstGuessOfHostCalls);
            event.entities = entitiesOf(scopes);
            return event;
        }
        const bool withPasswords =
            std::find(scopes.begin(), scopes.end(), SyncScope::PASSWORDS) != scopes.end();
        if (withPasswords && chance(0.35)) {
            event.keySwitch = true;
            event.otherDevice = (index + 1 + below(devices_.size() - 1)) % devices_.size();
            // Between the passwords run's pull and its push.
            if (chance(0.7)) {
                static const std::vector<std::string> kBetween = {
                    "getAllPasswords", "applyPasswordActions", "log password: Merging...",
                    "log password: Pushing data to the server..."};
                event.callName = kBetween[below(kBetween.size())];
                return event;
            }
        } else if (chance(0.7)) {
            // A change of the items a run has read and is about to push or clean up.
            const auto entities = entitiesOf(scopes);
            event.entity = entities[below(entities.size())];
            event.callName = "log " + event.entity + ": " + someMomentBeforeCleanUp(below(4));
            return event;
        }
        event.callNumber = 1 + static_cast<int>(below(static_cast<size_t>(expectedHostCalls(scopes))));
        return event;
    }

    static std::string describeEvent(const RunEvent& event) {
        if (event.chancePerCall > 0)
            return "any call, each with chance " + std::to_string(event.chancePerCall);
        return event.callName.empty() ? "call " + std::to_string(event.callNumber)
                                      : "\"" + event.callName + "\"";
    }

    // Whether a change of scattered changes comes at this call.
    bool scatteredChangeDue(const RunEvent& event, const std::string& name, bool& afterRefusal) {
        if (isRefusal(name)) afterRefusal = true;
        const bool due =
            std::bernoulli_distribution(afterRefusal ? 0.5 : event.chancePerCall)(scatterRandom_);
        if (name.find(": Starting synchronization") != std::string::npos) afterRefusal = false;
        return due;
    }

    void armRunEvent(size_t index, const RunEvent& event) {
        auto fired = std::make_shared<bool>(false);
        auto afterRefusal = std::make_shared<bool>(false);
        observers_[index]->arm([this, index, event, fired, afterRefusal](int call, const std::string& name) {
            if (event.chancePerCall > 0) {
                if (!scatteredChangeDue(event, name, *afterRefusal)) return;
            } else if (*fired || (event.callName.empty() ? call != event.callNumber
                                                         : !name.starts_with(event.callName))) {
                return;
            }
            *fired = true;
            runCall_ = "host call " + std::to_string(call) + " (" + name + ")";
            duringRun_ = "during its sync, at " + runCall_ + ": ";
            // Scattered changes draw apart, so that the rest of the run draws as it did without them.
            if (event.chancePerCall > 0) std::swap(random_, scatterRandom_);
            try {
                if (event.keySwitch)
                    switchKeyDuringRun(index, event.otherDevice);
                else
                    changeDuringRun(index, event.entities.empty()
                                               ? event.entity
                                               : event.entities[below(event.entities.size())]);
            } catch (const std::exception& failure) {
                fail("step " + std::to_string(step_) + ": exception during a sync: " + failure.what());
            }
            if (event.chancePerCall > 0) std::swap(random_, scatterRandom_);
            duringRun_.clear();
        });
    }

    // The user changes something while the sync runs (an item of the entity, if given); a
    // change with a notice sends it from another thread.
    void changeDuringRun(size_t index, const std::string& entity) {
        static const std::map<std::string, std::vector<Weighted>> kChangesOf = {
            {kBookmark,
             {{2, &Simulation::addBookmark},
              {1, &Simulation::editBookmark},
              {1, &Simulation::moveBookmark},
              {2, &Simulation::deleteBookmark}}},
            {kPassword,
             {{1, &Simulation::addPassword},
              {1, &Simulation::editPassword},
              {2, &Simulation::deletePassword}}},
            {kHistory,
             {{1, &Simulation::addHistory}, {2, &Simulation::editHistory}, {3, &Simulation::deleteHistory}}},
            {"tab", {{1, &Simulation::openTab}, {2, &Simulation::closeTab}}},
            {"setting", {{1, &Simulation::changeSetting}}},
            {kPopupWebsite, {{1, &Simulation::changeWebsites}}},
            {kHttpWebsite, {{1, &Simulation::changeWebsites}}},
        };
        static const std::vector<Weighted> kAnyChange = {
            {2, &Simulation::addBookmark},    {1, &Simulation::editBookmark},
            {1, &Simulation::moveBookmark},   {2, &Simulation::deleteBookmark},
            {1, &Simulation::addPassword},    {1, &Simulation::editPassword},
            {2, &Simulation::deletePassword}, {2, &Simulation::addHistory},
            {2, &Simulation::editHistory},    {3, &Simulation::deleteHistory},
            {2, &Simulation::openTab},        {2, &Simulation::closeTab},
            {4, &Simulation::changeSetting},  {5, &Simulation::changeWebsites},
        };
        const auto changes = kChangesOf.find(entity);
        const auto& candidates = changes == kChangesOf.end() ? kAnyChange : changes->second;
        // Some changes need an item to change; the user picks another until one is made.
        const auto traced = outcome_.trace.size();
        for (int attempt = 0; attempt < 5 && outcome_.trace.size() == traced; ++attempt)
            (this->*pickAction(candidates))(index, *devices_[index]);
    }

    // Where the server's key changed in the middle of a device's sync, in its request journal.
    struct KeySwitchDuringRun {
        size_t journalBefore = 0;
        size_t journalAfter = 0;
        std::optional<std::string> keyAfter;
    };

    // Another device switches the key while this one is between a pull and its push; this
    // one's user may just have changed a password, which the run is about to push.
    void switchKeyDuringRun(size_t index, size_t other) {
        if (chance(0.5))
            (this->*(chance(0.5) ? &Simulation::editPassword : &Simulation::addPassword))(index,
                                                                                          *devices_[index]);
        KeySwitchDuringRun keySwitch;
        keySwitch.journalBefore = server_.journal().entries().size();
        const auto keyBefore = serverKey();
        const auto ownPrefix = duringRun_;
        duringRun_ = "during " + devices_[index]->id() + "'s sync, at its " + runCall_ + ": ";
        switchKey(*devices_[other]);
        duringRun_ = ownPrefix;
        keySwitch.journalAfter = server_.journal().entries().size();
        keySwitch.keyAfter = serverKey();
        if (keySwitch.keyAfter != keyBefore) keySwitchDuringRun_ = keySwitch;
    }

    // ---- bookmarks

    std::vector<std::string> userBookmarks(const SimulatedDevice& device) const {
        std::vector<std::string> uuids;
        for (const auto& bookmark : device.data->bookmarks)
            if (!isFixedFolder(bookmark.uuid())) uuids.push_back(bookmark.uuid());
        return uuids;
    }

    // Folders a user can put things in: the bar and the user's own folders.
    std::vector<std::string> userFolders(const SimulatedDevice& device) const {
        std::vector<std::string> uuids;
        for (const auto& bookmark : device.data->bookmarks)
            if (bookmark.isFolder() && !bookmark.isBookmarksRoot() && !bookmark.isBaseFolder())
                uuids.push_back(bookmark.uuid());
        return uuids;
    }

    static entity::Bookmark* findBookmark(SimulatedDevice& device, const std::string& uuid) {
        for (auto& bookmark : device.data->bookmarks)
            if (bookmark.uuid() == uuid) return &bookmark;
        return nullptr;
    }

    static int32_t childCount(const SimulatedDevice& device, const std::string& parent) {
        return static_cast<int32_t>(std::count_if(
            device.data->bookmarks.begin(), device.data->bookmarks.end(),
            [&](const entity::Bookmark& bookmark) { return bookmark.parentFolderUuid() == parent; }));
    }

    static std::set<std::string> subtree(const SimulatedDevice& device, const std::string& top) {
        std::set<std::string> found = {top};
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& bookmark : device.data->bookmarks)
                if (bookmark.parentFolderUuid() && found.count(*bookmark.parentFolderUuid()) &&
                    found.insert(bookmark.uuid()).second)
                    grew = true;
        }
        return found;
    }

    void noteFolderTouched(size_t index, const std::string& folder) {
        if (!isFixedFolder(folder)) noteEdit(index, kBookmark, folder);
    }

    void addBookmark(size_t index, SimulatedDevice& device) {
        const auto folders = userFolders(device);
        const std::string parent = folders[below(folders.size())];
        const bool isFolder = chance(0.3);
        const std::string uuid = newUuid();
        const int number = serial();
        const int64_t now = tick();
        device.data->bookmarks.emplace_back(
            uuid, (isFolder ? "Folder " : "Page ") + std::to_string(number),
            isFolder ? "" : "https://page-" + std::to_string(number) + ".example/", std::nullopt, now, now,
            isFolder, parent, childCount(device, parent));
        expected_.created(kBookmark, uuid);
        noteValue(index, kBookmark, uuid, now, valueOf(device.data->bookmarks.back()));
        noteFolderTouched(index, parent);
        trace(device, std::string("add ") + (isFolder ? "folder " : "bookmark ") + uuid + " into " + parent);
    }

    void editBookmark(size_t index, SimulatedDevice& device) {
        const auto candidates = userBookmarks(device);
        if (candidates.empty()) return;
        const std::string uuid = candidates[pickEdited(index, kBookmark, candidates)];
        auto& old = *findBookmark(device, uuid);
        const int number = serial();
        const std::string url =
            old.isFolder() ? "" : "https://edited-" + std::to_string(number) + ".example/";
        old =
            entity::Bookmark(uuid, "Edited " + std::to_string(number), url, old.iconUrl(), old.createdAtMs(),
                             tick(), old.isFolder(), old.parentFolderUuid(), old.order());
        noteEdit(index, kBookmark, uuid);
        noteValue(index, kBookmark, uuid, old.updatedAtMs(), valueOf(old));
        trace(device, "edit bookmark " + uuid + ": " + valueOf(old));
    }

    void moveBookmark(size_t index, SimulatedDevice& device) {
        const auto candidates = userBookmarks(device);
        if (candidates.empty()) return;
        const std::string uuid = candidates[below(candidates.size())];
        const auto inside = subtree(device, uuid);
        std::vector<std::string> targets;
        for (const auto& folder : userFolders(device))
            if (!inside.count(folder)) targets.push_back(folder);
        auto& old = *findBookmark(device, uuid);
        const std::string from = old.parentFolderUuid().value_or("");
        const std::string to = targets[below(targets.size())];
        old = entity::Bookmark(uuid, old.title(), old.url(), old.iconUrl(), old.createdAtMs(), tick(),
                               old.isFolder(), to, childCount(device, to));
        noteEdit(index, kBookmark, uuid);
        noteValue(index, kBookmark, uuid, old.updatedAtMs(), valueOf(old));
        noteFolderTouched(index, from);
        noteFolderTouched(index, to);
        trace(device, "move bookmark " + uuid + " from " + from + " to " + to);
    }

    void deleteBookmark(size_t index, SimulatedDevice& device) {
        const auto candidates = userBookmarks(device);
        if (candidates.empty()) return;
        const std::string uuid = candidates[below(candidates.size())];
        const auto gone = subtree(device, uuid);
        auto& bookmarks = device.data->bookmarks;
        bookmarks.erase(
            std::remove_if(bookmarks.begin(), bookmarks.end(),
                           [&](const entity::Bookmark& bookmark) { return gone.count(bookmark.uuid()); }),
            bookmarks.end());
        const std::vector<std::string> ids(gone.begin(), gone.end());
        notify(device, [=](SyncManager& engine) { engine.onBookmarksDeleted(ids); });
        for (const auto& id : ids)
            noteDeletion(index, kBookmark, id);
        trace(device, "delete bookmarks " + joined(ids));
    }

    // ---- passwords

    std::string newSecret() {
        return kSecretMark + std::to_string(options_.seed) + "-" + std::to_string(serial());
    }

    void addPassword(size_t index, SimulatedDevice& device) {
        const std::string uuid = newUuid();
        const int number = serial();
        device.data->passwords.emplace_back(uuid, "site-" + std::to_string(number) + ".example",
                                            "user-" + std::to_string(number), newSecret(), tick());
        expected_.created(kPassword, uuid);
        const auto& added = device.data->passwords.back();
        noteValue(index, kPassword, uuid, added.updatedAtMs(), valueOf(added));
        trace(device, "add password " + uuid);
    }

    void editPassword(size_t index, SimulatedDevice& device) {
        auto& passwords = device.data->passwords;
        if (passwords.empty()) return;
        auto& old = passwords[pickEdited(index, kPassword, uuidsOf(passwords))];
        old = entity::Password(old.uuid(), old.host(), old.login(), newSecret(), tick());
        noteEdit(index, kPassword, old.uuid());
        noteValue(index, kPassword, old.uuid(), old.updatedAtMs(), valueOf(old));
        trace(device, "edit password " + old.uuid() + ": " + old.password());
    }

    void deletePassword(size_t index, SimulatedDevice& device) {
        auto& passwords = device.data->passwords;
        if (passwords.empty()) return;
        const std::string uuid = takeRandom(passwords).uuid();
        notify(device, [=](SyncManager& engine) { engine.onPasswordDeleted(uuid); });
        noteDeletion(index, kPassword, uuid);
        trace(device, "delete password " + uuid);
    }

    // ---- history and tabs

    void addHistory(size_t index, SimulatedDevice& device) {
        const int number = serial();
        entity::History entry(newUuid(), "Visit " + std::to_string(number),
                              "https://visit-" + std::to_string(number) + ".example/", tick());
        device.data->history.push_back(entry);
        noteOwnChange(index, SyncScope::HISTORY, entry.uuid());
        notify(device, [=](SyncManager& engine) {
            engine.onHistoryAction(syncdata::HistorySyncAction(ActionType::REPLACE, entry.uuid(), entry));
        });
        expected_.created(kHistory, entry.uuid());
        trace(device, "add history " + entry.uuid());
    }

    void editHistory(size_t index, SimulatedDevice& device) {
        auto& history = device.data->history;
        if (history.empty()) return;
        auto& old = history[pickPosition(index, uuidsOf(history))];
        old = entity::History(old.uuid(), "Revisited " + std::to_string(serial()), old.url(),
                              old.createdAtMs());
        notify(device, [=](SyncManager& engine) {
            engine.onHistoryAction(syncdata::HistorySyncAction(ActionType::REPLACE, old.uuid(), old));
        });
        noteEdit(index, kHistory, old.uuid());
        noteOwnChange(index, SyncScope::HISTORY, old.uuid());
        trace(device, "edit history " + old.uuid());
    }

    void deleteHistory(size_t index, SimulatedDevice& device) {
        auto& history = device.data->history;
        if (history.empty()) return;
        const std::string uuid = takeAt(history, pickPosition(index, uuidsOf(history))).uuid();
        notify(device, [=](SyncManager& engine) {
            engine.onHistoryAction(syncdata::HistorySyncAction(ActionType::DELETE, uuid, std::nullopt));
        });
        noteDeletion(index, kHistory, uuid);
        trace(device, "delete history " + uuid);
    }

    void openTab(size_t index, SimulatedDevice& device) {
        const int number = serial();
        entity::Tab tab(newUuid(), "Tab " + std::to_string(number),
                        "https://tab-" + std::to_string(number) + ".example/", device.id(),
                        "Browser " + device.id(), static_cast<int32_t>(device.data->tabs.size()));
        device.data->tabs.push_back(tab);
        notify(device, [=](SyncManager& engine) {
            engine.onTabAction(syncdata::TabSyncAction(ActionType::REPLACE, tab.uuid(), tab));
        });
        noteOwnChange(index, SyncScope::TABS, tab.uuid());
        trace(device, "open tab " + tab.uuid());
    }

    void closeTab(size_t index, SimulatedDevice& device) {
        auto& tabs = device.data->tabs;
        if (tabs.empty()) return;
        const entity::Tab tab = takeAt(tabs, pickPosition(index, uuidsOf(tabs)));
        notify(device, [=](SyncManager& engine) {
            engine.onTabAction(syncdata::TabSyncAction(ActionType::DELETE, tab.uuid(), tab));
        });
        trace(device, "close tab " + tab.uuid());
    }

    // ---- settings and website lists

    void changeSetting(size_t index, SimulatedDevice& device) {
        auto& values = device.settings->values;
        std::vector<std::string> names = {"fontSize"};
        for (const auto& setting : kBoolSettings)
            names.push_back(setting.name);
        const auto picked = duringRun_.empty() ? (chance(0.2) ? 0 : 1 + below(kBoolSettings.size()))
                                               : pickPosition(index, names);
        noteOwnChange(index, SyncScope::SETTINGS, names[picked]);
        if (picked == 0) {
            static const std::vector<FontSize> kSizes = {FontSize::SMALL, FontSize::REGULAR, FontSize::LARGE};
            std::vector<FontSize> others;
            for (const auto size : kSizes)
                if (size != values.fontSize) others.push_back(size);
            values.fontSize = others[below(others.size())];
            noteValue(index, kSetting, "fontSize", 0, settingValues(values).at("fontSize"));
            notify(device, [=](SyncManager& engine) { engine.onSettingChanged(SettingKey::FONT_SIZE); });
            trace(device, "change fontSize to " + settingValues(values).at("fontSize"));
            return;
        }
        const auto& setting = kBoolSettings[picked - 1];
        values.*setting.value = !(values.*setting.value);
        noteValue(index, kSetting, setting.name, 0, settingValues(values).at(setting.name));
        notify(device, [=](SyncManager& engine) { engine.onSettingChanged(setting.key); });
        trace(device,
              std::string("toggle ") + setting.name + " to " + settingValues(values).at(setting.name));
    }

    void changeWebsites(size_t index, SimulatedDevice& device) {
        const auto popupHosts = hostsOf(device.data->allowedPopupWebsites);
        auto allHosts = popupHosts;
        for (const auto& host : hostsOf(device.data->allowedHttpWebsites))
            allHosts.push_back(host);
        bool popup = false;
        bool remove = false;
        std::string host;
        // While a sync runs the user mostly takes back one of the device's latest permissions.
        if (!duringRun_.empty() && !allHosts.empty() && chance(0.7)) {
            host = allHosts[pickPosition(index, allHosts)];
            popup = std::find(popupHosts.begin(), popupHosts.end(), host) != popupHosts.end();
            remove = true;
        } else {
            popup = chance(0.5);
            const auto hosts = popup ? popupHosts : hostsOf(device.data->allowedHttpWebsites);
            remove = !hosts.empty() && chance(0.4);
            host = remove ? hosts[below(hosts.size())]
                          : (popup ? "popup-" : "plain-") + std::to_string(serial()) + ".example";
        }
        const char* kind = popup ? kPopupWebsite : kHttpWebsite;
        const ActionType type = remove ? ActionType::DELETE : ActionType::REPLACE;
        if (popup) {
            auto& list = device.data->allowedPopupWebsites;
            if (remove)
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [&](const auto& site) { return site.host() == host; }),
                           list.end());
            else
                list.emplace_back(host);
            notify(device, [=](SyncManager& engine) {
                engine.onAllowedPopupWebsiteAction(
                    syncdata::AllowedPopupWebsiteSyncAction(type, host, entity::AllowedPopupWebsite(host)));
            });
        } else {
            auto& list = device.data->allowedHttpWebsites;
            if (remove)
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [&](const auto& site) { return site.host() == host; }),
                           list.end());
            else
                list.emplace_back(host);
            notify(device, [=](SyncManager& engine) {
                engine.onAllowedHttpWebsiteAction(
                    syncdata::AllowedHttpWebsiteSyncAction(type, host, entity::AllowedHttpWebsite(host)));
            });
        }
        if (remove) {
            noteDeletion(index, kind, host);
        } else {
            expected_.created(kind, host);
            noteOwnChange(index, SyncScope::SETTINGS, host);
        }
        trace(device, std::string(remove ? "remove " : "allow ") + kind + " " + host);
    }

    // ---- encryption

    std::optional<std::string> serverKey() {
        return server_.state().encryptionKey(LocalSyncServer::kProfileId);
    }

    // A switch of the key drops the server's password log: deletions that had not reached it yet
    // may come back from a device that still holds the password.
    void afterKeyOperation(const std::optional<std::string>& keyBefore,
                           const std::optional<std::vector<std::string>>& words) {
        const auto keyAfter = serverKey();
        if (keyAfter == keyBefore) return;
        for (size_t i = 0; i < devices_.size(); ++i) {
            openPendingDeletions(i, {kPassword});
            passwordsStale_[i] = true;
        }
        openDeletionsStillHeld();
        if (keyAfter && words) keyPhrase_ = *words;
    }

    // The switch also drops the deletions the log held: a device that still holds a deleted
    // password had not pulled its deletion, and its first sync after the switch pushes it again.
    void openDeletionsStillHeld() {
        for (const auto& device : devices_)
            for (const auto& password : device->data->passwords)
                for (const auto& deviceDeletions : deletions_)
                    for (const auto& deletion : deviceDeletions)
                        if (deletion.kind == kPassword && deletion.uuid == password.uuid())
                            expected_.makeDeletionOpen(kPassword, password.uuid());
    }

    // Answers whether the fault may reset scopes.
    bool armEncryptionFault() {
        if (!chance(0.25)) return false;
        static const std::vector<std::string_view> kPaths = {
            server::kCheckEncryptionPath, server::kEnableEncryptionPath, server::kDisableEncryptionPath,
            server::kPullPath, server::kPushPath};
        return armFault(kPaths[below(kPaths.size())]);
    }

    void switchEncryption(size_t index, SimulatedDevice& device) {
        const bool mayReset = armEncryptionFault();
        switchKey(device);
        server_.faults().clear();
        if (mayReset) openPendingDeletions(index, {kPassword});
    }

    // Encryption on under a new key phrase when it is off; off, or reset, when it is on.
    void switchKey(SimulatedDevice& device) {
        const auto keyBefore = serverKey();
        std::string what;
        std::optional<std::vector<std::string>> words;
        if (!keyBefore) {
            words = device.engine().generateWordsForKeyPhrase();
            what = "enable encryption: " +
                   std::to_string(static_cast<int>(device.engine().enableEncryption(*words)));
        } else if (chance(0.2)) {
            what = "reset encryption: " + std::to_string(static_cast<int>(device.engine().resetEncryption()));
        } else {
            what = "disable encryption: " +
                   std::to_string(static_cast<int>(device.engine().disableEncryption()));
        }
        awaitStalledRequest();
        afterKeyOperation(keyBefore, words);
        trace(device, what + (serverKey() ? " (now on)" : " (now off)"));
    }

    // A stalled request is still carried out by the server after its client gave up: a key
    // switched that way is the user's own (an enabling user has written the words down), though
    // the engine answered an error. The model learns the key and its words only from what the
    // server holds once the request is through, so it waits that long.
    void awaitStalledRequest() {
        if (armedDelay_ > std::chrono::milliseconds(0)) std::this_thread::sleep_for(armedDelay_);
    }

    void enterKeyPhrase(size_t index, SimulatedDevice& device) {
        if (!serverKey() || keyPhrase_.empty()) return;
        const bool mayReset = armEncryptionFault();
        const auto result = device.engine().verifyKeyPhrase(keyPhrase_);
        server_.faults().clear();
        if (mayReset) openPendingDeletions(index, {kPassword});
        trace(device, "enter key phrase: " + std::to_string(static_cast<int>(result)));
    }

    // ---- syncs and faults

    // Answers whether the fault may reset the scopes it lands on.
    bool armFault(std::string_view path) {
        static const auto kFaults = faultTable();
        const ScriptedFault* chosen = nullptr;
        while (!chosen) {
            const auto& candidate = kFaults[below(kFaults.size())];
            if (!candidate.pullOnly || path == server::kPullPath) chosen = &candidate;
        }
        const int call = server_.faults().calls(path) + 1 + static_cast<int>(below(3));
        server_.faults().add(path, call, chosen->fault);
        armed_ = std::string(chosen->name) + " on " + std::string(path) + " call " + std::to_string(call);
        armedDelay_ =
            chosen->fault.kind == Fault::Kind::Delay ? chosen->fault.delay : std::chrono::milliseconds(0);
        return chosen->resetsScope || (chosen->resetsScopeOnPull && path == server::kPullPath);
    }

    // One scope or all of them.
    std::vector<SyncScope> someScopes() {
        if (chance(0.6)) return {kAllScopes[below(kAllScopes.size())]};
        return kAllScopes;
    }

    static std::string describeSync(const std::vector<SyncScope>& scopes) {
        std::string what = "sync";
        for (const auto scope : scopes)
            what += std::string(" ") + scopeName(scope);
        return what;
    }

    // A server fault (when allowed) and a host that refuses the run's actions, each by chance;
    // answers whether the fault may make the server reset a scope.
    bool armSyncFaults(SimulatedDevice& device, bool faultAllowed, std::string& what) {
        bool mayReset = false;
        if (faultAllowed && chance(0.3)) {
            mayReset = armFault(chance(0.5) ? server::kPullPath : server::kPushPath);
            what += ", fault: " + armed_;
        }
        const bool refuse = chance(0.1);
        if (refuse) what += ", host refuses actions";
        device.performer->refuseAll = refuse;
        return mayReset;
    }

    void syncSome(size_t index, SimulatedDevice& device) {
        if (options_.holderSyncer && chance(0.5)) return syncThroughHolder(index, device);
        const auto scopes = someScopes();
        std::string what = describeSync(scopes);
        const auto event = someRunEvent(index, scopes);
        if (event) {
            what += event->keySwitch           ? ", another device switches the key at "
                    : event->chancePerCall > 0 ? ", changes at "
                                               : ", a change at ";
            what += describeEvent(*event);
            armRunEvent(index, *event);
        }
        // A fault could land on the other device's key switch instead.
        const bool mayReset = armSyncFaults(device, !(event && event->keySwitch), what);
        const auto keyBefore = serverKey();
        com::kurno::sync::client::setLogger(observers_[index]->logger());
        const auto result = device.engine().sync(scopes);
        observers_[index]->disarm();
        awaitLateNotices();
        hostCalls_[describeSync(scopes)] = observers_[index]->calls();
        device.performer->refuseAll = false;
        server_.faults().clear();
        afterKeyOperation(keyBefore, std::nullopt);
        if (mayReset) openPendingDeletions(index, kindsOf(scopes));
        if (event) what += " (" + std::to_string(observers_[index]->calls()) + " host calls)";
        what += " ->" + noteResults(index, result);
        // The run may have stored an offset of the log the switch dropped.
        if (keySwitchDuringRun_) passwordsStale_[index] = true;
        trace(device, what);
    }

    // The browser drives the desktop holder over the device's directory and data for the scopes
    // the holder has, with the device's own engine closed, then syncs the rest with that engine.
    void syncThroughHolder(size_t index, SimulatedDevice& device) {
        const auto scopes = someScopes();
        std::string what = describeSync(scopes) + " through the holder";
        const bool mayReset = armSyncFaults(device, true, what);
        const auto keyBefore = serverKey();
        device.close();
        const auto outcome = options_.holderSyncer(device, *observers_[index], scopes, random_());
        // The holder installed the host's clock and took it away again.
        com::kurno::sync::platform::Time::instance()->setTimeSource([] { return realTimeMs(); });
        device.open();
        std::vector<SyncScope> rest;
        std::copy_if(scopes.begin(), scopes.end(), std::back_inserter(rest),
                     [](SyncScope scope) { return !holderSyncs(scope); });
        auto successful = outcome.successful;
        if (!rest.empty()) {
            com::kurno::sync::client::setLogger(observers_[index]->logger());
            successful.merge(successesOf(device.engine().sync(rest)));
        }
        device.performer->refuseAll = false;
        server_.faults().clear();
        afterKeyOperation(keyBefore, std::nullopt);
        if (mayReset) openPendingDeletions(index, kindsOf(scopes));
        if (!outcome.notes.empty()) what += " (" + outcome.notes + ")";
        trace(device, what + " ->" + noteSuccesses(index, successful));
    }

    CrashPlan someCrashPlan() {
        CrashPlan plan;
        const auto pick = below(100);
        if (pick < 50) {
            plan.moment = CrashPlan::Moment::HostCall;
            plan.hostCall = 1 + static_cast<int>(below(20));
        } else if (pick < 85) {
            plan.moment = CrashPlan::Moment::Request;
            plan.path = chance(0.5) ? server::kPullPath : server::kPushPath;
            plan.requestNumber = server_.faults().calls(plan.path) + 1 + static_cast<int>(below(3));
        } else {
            plan.moment = CrashPlan::Moment::Delay;
            plan.delay = std::chrono::milliseconds(below(300));
        }
        return plan;
    }

    // The whole browser dies in the middle of a sync and starts again over its directory. The
    // model takes no sync of it as successful: it may or may not have got through.
    void crashDuringSync(size_t index, SimulatedDevice& device) {
        if (options_.deviceProgram.empty()) return syncSome(index, device);
        const auto scopes = someScopes();
        const auto plan = someCrashPlan();
        const auto keyBefore = serverKey();
        const auto outcome = syncInDeviceProcess(device, server_, scopes, plan, options_.deviceProgram);
        afterKeyOperation(keyBefore, std::nullopt);
        const std::string what = describeSync(scopes) + ", " + plan.describe();
        if (!outcome.problem.empty())
            fail("step " + std::to_string(step_) + ": " + device.id() + " " + what + ": " + outcome.problem);
        else if (!outcome.killed && outcome.exitStatus != 0)
            fail("step " + std::to_string(step_) + ": " + device.id() + " " + what +
                 ": the device process failed with status " + std::to_string(outcome.exitStatus));
        trace(device, what + (outcome.killed ? " -> killed" : " -> ran to its end"));
    }

    static std::map<SyncScope, bool> successesOf(const syncdata::SyncResult& result) {
        std::map<SyncScope, bool> successful;
        for (const auto& scopeResult : result.scopeResults()) {
            auto [entry, added] = successful.emplace(scopeResult.scope(), scopeResult.isSuccessful());
            if (!added) entry->second = entry->second && scopeResult.isSuccessful();
        }
        return successful;
    }

    std::string noteResults(size_t index, const syncdata::SyncResult& result) {
        return noteSuccesses(index, successesOf(result));
    }

    // Records the successful scopes for the model and answers a short summary.
    std::string noteSuccesses(size_t index, const std::map<SyncScope, bool>& successful) {
        std::string summary;
        for (const auto& [scope, ok] : successful) {
            if (ok) successes_[index][scope].push_back(step_);
            if (ok && scope == SyncScope::PASSWORDS) passwordsStale_[index] = false;
            if (ok)
                std::erase_if(ownChanges_[index],
                              [scope](const auto& change) { return change.first == scope; });
            summary += std::string(" ") + scopeName(scope) + (ok ? " ok" : " FAILED");
        }
        return summary;
    }

    // ---- settling and checking

    std::vector<std::string> serverHeads() {
        std::vector<std::string> heads;
        for (const auto& entityName : kServerEntities)
            heads.push_back(server_.state().headOffset(LocalSyncServer::kProfileId, entityName));
        return heads;
    }

    void settle(const std::string& when) {
        const auto journalStart = server_.journal().entries().size();
        const auto keyStart = serverKey();
        syncUntilQuiet(when);
        if (serverKey() == keyStart) checkNoPasswordSentInClear(when, journalStart, std::nullopt, keyStart);
    }

    void syncUntilQuiet(const std::string& when) {
        server_.faults().clear();
        for (size_t i = 0; i < devices_.size(); ++i) {
            devices_[i]->performer->refuseAll = false;
            if (!serverKey()) continue;
            const auto result = devices_[i]->engine().verifyKeyPhrase(keyPhrase_);
            if (result != encryption::KeyPhraseVerificationResult::SUCCESS)
                fail(when + ": " + devices_[i]->id() + " could not enter the key phrase (" +
                     std::to_string(static_cast<int>(result)) + ")");
        }
        std::vector<std::string> lastFailures;
        for (int round = 1; round <= kMaxQuietRounds; ++round) {
            const auto headsBefore = serverHeads();
            lastFailures.clear();
            for (size_t i = 0; i < devices_.size(); ++i) {
                const auto result = devices_[i]->engine().sync(kAllScopes);
                for (const auto& scopeResult : result.scopeResults())
                    if (!scopeResult.isSuccessful())
                        lastFailures.push_back(devices_[i]->id() + " " + scopeResult.toString());
            }
            if (lastFailures.empty() && serverHeads() == headsBefore) return;
        }
        fail(when + ": not quiet after " + std::to_string(kMaxQuietRounds) + " rounds of syncs" +
             (lastFailures.empty() ? std::string(" (the server kept changing)")
                                   : ": " + joined(lastFailures)));
    }

    std::vector<std::string> serverLiveUuids(const std::string& entityName) {
        std::map<std::string, bool> live;
        for (const auto& item : server_.state().items(LocalSyncServer::kProfileId, entityName))
            live[item.uuid] = !item.isDeleted;
        std::vector<std::string> uuids;
        for (const auto& [uuid, alive] : live)
            if (alive && !(entityName == kBookmark && isFixedFolder(uuid))) uuids.push_back(uuid);
        return uuids;
    }

    std::vector<std::string> deviceUuids(const SimulatedDevice& device, const std::string& kind) const {
        if (kind == kBookmark) return userBookmarks(device);
        if (kind == kPassword) return uuidsOf(device.data->passwords);
        if (kind == kHistory) return uuidsOf(device.data->history);
        if (kind == kPopupWebsite) return hostsOf(device.data->allowedPopupWebsites);
        return hostsOf(device.data->allowedHttpWebsites);
    }

    void compareWithServer(const std::string& when, const SimulatedDevice& device, const std::string& kind,
                           std::vector<std::string> held, std::vector<std::string> onServer) {
        std::sort(held.begin(), held.end());
        std::sort(onServer.begin(), onServer.end());
        std::vector<std::string> onlyHere;
        std::vector<std::string> onlyThere;
        std::set_difference(held.begin(), held.end(), onServer.begin(), onServer.end(),
                            std::back_inserter(onlyHere));
        std::set_difference(onServer.begin(), onServer.end(), held.begin(), held.end(),
                            std::back_inserter(onlyThere));
        if (onlyHere.empty() && onlyThere.empty()) return;
        fail(when + ": " + device.id() + " " + kind + " differs from the server: only on the device [" +
             joined(onlyHere) + "], only on the server [" + joined(onlyThere) + "]");
    }

    void checkBookmarkTree(const std::string& when, const SimulatedDevice& device) {
        std::map<std::string, const entity::Bookmark*> byUuid;
        for (const auto& bookmark : device.data->bookmarks)
            byUuid[bookmark.uuid()] = &bookmark;
        const std::string root = com::kurno::sync::data::ROOT_FOLDER_UUID;
        if (!byUuid.count(root) || !byUuid.count(com::kurno::sync::data::DESKTOP_BOOKMARKS_BAR_UUID))
            fail(when + ": " + device.id() + " lost a fixed folder");
        for (const auto& bookmark : device.data->bookmarks) {
            if (bookmark.uuid() == root) continue;
            const auto& parent = bookmark.parentFolderUuid();
            const auto found = parent ? byUuid.find(*parent) : byUuid.end();
            if (found == byUuid.end() || !found->second->isFolder()) {
                fail(when + ": " + device.id() + " bookmark " + bookmark.uuid() + " has no parent folder");
                continue;
            }
            std::set<std::string> path = {bookmark.uuid()};
            for (auto up = found->second; up->uuid() != root;) {
                const auto next =
                    up->parentFolderUuid() ? byUuid.find(*up->parentFolderUuid()) : byUuid.end();
                if (!path.insert(up->uuid()).second || next == byUuid.end()) {
                    fail(when + ": " + device.id() + " bookmark " + bookmark.uuid() +
                         " is not under the root");
                    break;
                }
                up = next->second;
            }
        }
    }

    static std::string describeTabs(const std::map<std::string, std::set<std::string>>& byDevice) {
        std::string text;
        for (const auto& [device, uuids] : byDevice)
            text += (text.empty() ? "" : "; ") + device + ": " + joined({uuids.begin(), uuids.end()});
        return text;
    }

    void checkRemoteTabs(const std::string& when, size_t index) {
        std::map<std::string, std::set<std::string>> seen;
        for (const auto& remote : devices_[index]->engine().getRemoteDevices()) {
            const auto uuids = uuidsOf(remote.remoteTabs());
            if (!uuids.empty()) seen[remote.deviceInfo().deviceUuid()] = {uuids.begin(), uuids.end()};
        }
        std::map<std::string, std::set<std::string>> open;
        for (size_t other = 0; other < devices_.size(); ++other) {
            const auto uuids = uuidsOf(devices_[other]->data->tabs);
            if (other != index && !uuids.empty()) open[devices_[other]->id()] = {uuids.begin(), uuids.end()};
        }
        if (seen != open)
            fail(when + ": " + devices_[index]->id() + " does not see the other devices' open tabs: sees [" +
                 describeTabs(seen) + "], open [" + describeTabs(open) + "]");
    }

    // What the server received from journal entry `from` up to `to` (or its end) while its key was `key`
    // throughout: with a key, no password in the clear, even in a request it refused.
    void checkNoPasswordSentInClear(const std::string& when, size_t from, std::optional<size_t> to,
                                    const std::optional<std::string>& key) {
        if (!key) return;
        const auto entries = server_.journal().entries();
        const size_t end = std::min(to.value_or(entries.size()), entries.size());
        for (size_t i = from; i < end; ++i)
            if (entries[i].body.find(kSecretMark) != std::string::npos)
                fail(when + ": the server received a password in the clear while encryption was on (" +
                     entries[i].method + " " + entries[i].path + ")");
    }

    void checkPasswordsEnciphered(const std::string& when) {
        if (!serverKey()) return;
        for (const auto& item : server_.state().items(LocalSyncServer::kProfileId, kPassword))
            if (item.payload.find(kSecretMark) != std::string::npos)
                fail(when + ": the server holds password " + item.uuid +
                     " in the clear while encryption is on");
    }

    void check(const std::string& when) {
        for (const auto& kind : kModelKinds) {
            const auto onServer = serverLiveUuids(kind);
            for (const auto& problem : expected_.problems(kind, "server", onServer))
                fail(when + ": " + problem);
            for (const auto& device : devices_) {
                const auto held = deviceUuids(*device, kind);
                for (const auto& problem : expected_.problems(kind, device->id(), held))
                    fail(when + ": " + problem);
                compareWithServer(when, *device, kind, held, onServer);
            }
        }
        for (size_t i = 0; i < devices_.size(); ++i) {
            checkBookmarkTree(when, *devices_[i]);
            checkRemoteTabs(when, i);
            if (!(devices_[i]->settings->values == devices_.front()->settings->values))
                fail(when + ": " + devices_[i]->id() + " settings differ from " + devices_.front()->id() +
                     "'s: " +
                     settingsDifference(devices_[i]->settings->values, devices_.front()->settings->values));
        }
        checkPasswordsEnciphered(when);
        checkValues(when);
    }

    void checkValues(const std::string& when) {
        std::vector<std::string> problems;
        const auto add = [&problems](std::vector<std::string> more) {
            problems.insert(problems.end(), more.begin(), more.end());
        };
        const auto serverItems = [this](const std::string& kind) {
            return server_.state().items(LocalSyncServer::kProfileId, kind);
        };
        add(values_.problems(kBookmark, "server", serverBookmarkValues(serverItems(kBookmark))));
        if (!serverKey())
            add(values_.problems(kPassword, "server", serverPasswordValues(serverItems(kPassword))));
        for (const auto& device : devices_) {
            add(values_.problems(kBookmark, device->id(), valuesOf(device->data->bookmarks)));
            add(values_.problems(kPassword, device->id(), valuesOf(device->data->passwords)));
            add(values_.problems(kSetting, device->id(), settingValues(device->settings->values)));
        }
        for (const auto& problem : problems)
            fail(when + ": " + problem);
    }

    // The database file must not be readable without its key: a plain SQLite file starts with
    // its format's name.
    void checkDatabaseEncrypted(const std::string& when, const SimulatedDevice& device) {
        static const std::string kPlainHeader("SQLite format 3", 16);
        std::ifstream file(device.databaseFile(), std::ios::binary);
        std::string header(kPlainHeader.size(), '\0');
        if (!file.read(header.data(), static_cast<std::streamsize>(header.size())))
            fail(when + ": " + device.id() + " has no database file");
        else if (header == kPlainHeader)
            fail(when + ": " + device.id() + "'s database is not encrypted");
    }

    // Every browser exits and starts again over its database; nothing may change.
    void reopenAll() {
        for (auto& device : devices_) {
            device->close();
            checkDatabaseEncrypted("after closing", *device);
        }
        for (auto& device : devices_)
            device->open();
        settle("after reopening");
        check("after reopening");
    }

    SimulationOptions options_;
    std::mt19937_64 random_;
    std::mt19937_64 scatterRandom_;
    LocalSyncServer server_{kServerPageSize};
    std::vector<std::unique_ptr<SimulatedDevice>> devices_;
    std::vector<std::unique_ptr<HostCallObserver>> observers_;
    std::vector<std::vector<std::pair<SyncScope, std::string>>> ownChanges_;
    // Per kind of sync, the host calls its last run made.
    std::map<std::string, int> hostCalls_;
    // While a change is made in the middle of a sync: where, for the trace; empty otherwise.
    std::string duringRun_;
    std::string runCall_;
    std::vector<std::shared_future<void>> lateNotices_;
    std::optional<KeySwitchDuringRun> keySwitchDuringRun_;
    // Per device, the steps at which each scope synced successfully.
    std::vector<std::map<SyncScope, std::vector<int>>> successes_;
    std::map<std::string, std::map<std::string, std::vector<Edit>>> edits_;
    std::vector<std::vector<Deletion>> deletions_;
    // Per device: the server's password log changed generation since its last passwords sync.
    std::vector<bool> passwordsStale_;
    ExpectedState expected_;
    ExpectedValues values_;
    std::vector<std::string> keyPhrase_;
    std::string armed_;
    // The delay of the armed fault when it stalls its request.
    std::chrono::milliseconds armedDelay_{0};
    SimulationOutcome outcome_;
    int64_t clock_ = 0;
    int serial_ = 0;
    int step_ = 0;
};

}  // namespace

SimulationOutcome runSimulation(const SimulationOptions& options) {
    return Simulation(options).run();
}

std::string replayArguments(const SimulationOptions& options) {
    std::ostringstream arguments;
    arguments << "--seed " << options.seed << " --devices " << options.devices << " --steps "
              << options.steps;
    if (options.holderSyncer) arguments << " --holder";
    return arguments.str();
}

}  // namespace kurno::testing::simulation
