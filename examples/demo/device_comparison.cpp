/*
 * Compares what two devices hold once syncing is done and returns one KindComparison per kind of
 * data, in a fixed order. Item lists are matched by a key (uuid or host) through compareItems,
 * which reports repeats, items on one side only, and items whose fields differ. Tabs are compared
 * differently: each device's own tabs are set against the copy the other device reports for it as
 * a remote device. Settings are compared as one whole value.
 */
#include "examples/demo/device_comparison.h"

#include <map>
#include <optional>

namespace kurno::demo {

using namespace com::kurno::sync::data::entity;

namespace {

// Example: first {A, B}, second {B′, C} with B′ ≠ B gives "only on <first>: A" and "differs: B"
// from the first loop, then "only on <second>: C". Second-side entries come out in key order
// because the map is sorted. A key repeated in second keeps only its first item, since emplace
// ignores later ones.
template <class Item, class KeyOf>
KindComparison compareItems(std::string kind, const std::vector<Item>& first, const std::vector<Item>& second,
                            const DeviceView& firstView, const DeviceView& secondView, KeyOf keyOf) {
    KindComparison comparison{std::move(kind), first.size(), second.size(), {}};
    std::map<std::string, const Item*> secondByKey;
    for (const Item& item : second)
        secondByKey.emplace(keyOf(item), &item);
    std::map<std::string, const Item*> firstByKey;
    for (const Item& item : first) {
        const std::string key = keyOf(item);
        if (!firstByKey.emplace(key, &item).second)
            comparison.differences.push_back("twice on " + firstView.name + ": " + key);
        const auto found = secondByKey.find(key);
        if (found == secondByKey.end())
            comparison.differences.push_back("only on " + firstView.name + ": " + key);
        else if (!(*found->second == item))
            comparison.differences.push_back("differs: " + key);
    }
    for (const auto& [key, item] : secondByKey) {
        if (!firstByKey.contains(key))
            comparison.differences.push_back("only on " + secondView.name + ": " + key);
    }
    return comparison;
}

// The tabs that `viewer` shows for the device `owner`.
std::optional<std::vector<Tab>> tabsSeenBy(const DeviceView& viewer, const DeviceView& owner) {
    // Finds the viewer's remote-device entry whose uuid is the owner's device id. No entry means
    // the viewer does not see the owner at all.
    for (const RemoteDevice& device : viewer.remoteDevices) {
        if (device.deviceInfo().deviceUuid() == owner.deviceId) return device.remoteTabs();
    }
    return std::nullopt;
}

KindComparison compareTabs(const DeviceView& owner, const DeviceView& viewer) {
    const std::string kind = owner.name + "'s open tabs on " + viewer.name;
    const auto seen = tabsSeenBy(viewer, owner);
    // When the viewer cannot see the owner, the result is still equal if the owner has no tabs.
    if (!seen) {
        KindComparison comparison{kind, owner.data->tabs.size(), 0, {}};
        if (!owner.data->tabs.empty())
            comparison.differences.push_back(viewer.name + " does not see " + owner.name);
        return comparison;
    }
    // The owner's own tab and the copy the other device shows agree on what the user sees.
    auto shown = [](const Tab& tab) { return Tab(tab.uuid(), tab.title(), tab.url(), "", "", 0); };
    std::vector<Tab> own;
    for (const Tab& tab : owner.data->tabs)
        own.push_back(shown(tab));
    std::vector<Tab> remote;
    for (const Tab& tab : *seen)
        remote.push_back(shown(tab));
    // compareItems reads only the view's name, so data and settings can stay null here.
    DeviceView remoteView{viewer.name, viewer.deviceId, nullptr, nullptr, {}};
    return compareItems(kind, own, remote, owner, remoteView, [](const Tab& tab) { return tab.uuid(); });
}

KindComparison compareSettings(const DeviceView& first, const DeviceView& second) {
    // The counts are fixed at 30 and a mismatch is a single difference, because the settings are
    // compared as one value and not field by field.
    KindComparison comparison{"settings", 30, 30, {}};
    if (!(*first.settings == *second.settings)) comparison.differences.push_back("the settings differ");
    return comparison;
}

}  // namespace

std::vector<KindComparison> compareDevices(const DeviceView& first, const DeviceView& second) {
    std::vector<KindComparison> comparisons;
    comparisons.push_back(compareItems("bookmarks and folders", first.data->bookmarks, second.data->bookmarks,
                                       first, second, [](const Bookmark& item) { return item.uuid(); }));
    comparisons.push_back(compareItems("history entries", first.data->history, second.data->history, first,
                                       second, [](const History& item) { return item.uuid(); }));
    comparisons.push_back(compareItems("passwords", first.data->passwords, second.data->passwords, first,
                                       second, [](const Password& item) { return item.uuid(); }));
    comparisons.push_back(compareSettings(first, second));
    comparisons.push_back(compareItems("sites allowed pop-ups", first.data->allowedPopupWebsites,
                                       second.data->allowedPopupWebsites, first, second,
                                       [](const AllowedPopupWebsite& item) { return item.host(); }));
    comparisons.push_back(compareItems("sites allowed plain HTTP", first.data->allowedHttpWebsites,
                                       second.data->allowedHttpWebsites, first, second,
                                       [](const AllowedHttpWebsite& item) { return item.host(); }));
    // Tabs are checked in both directions: Laptop's tabs as Desktop sees them, and Desktop's as
    // Laptop sees them.
    comparisons.push_back(compareTabs(first, second));
    comparisons.push_back(compareTabs(second, first));
    return comparisons;
}

// An empty list counts as equal.
bool allEqual(const std::vector<KindComparison>& comparisons) {
    for (const auto& comparison : comparisons)
        if (!comparison.equal()) return false;
    return true;
}

}  // namespace kurno::demo
