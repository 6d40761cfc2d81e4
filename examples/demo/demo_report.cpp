/*
 * Formats the demonstration's closing report onto a stream: counts per device, results per scope,
 * the other devices' tabs, step timings and the per-kind comparison. Columns are aligned with
 * padded, and the inputs are only read.
 */
#include "examples/demo/demo_report.h"

#include <iomanip>
#include <sstream>

#include "sync/data/model/enum.h"

namespace kurno::demo {

using com::kurno::sync::data::synchronization::SyncScopeResult;
using com::kurno::sync::util::enumName;

namespace {

// Pads with spaces up to width; text as wide or wider gets one trailing space so columns never
// touch. Example: padded("abc", 5) is "abc  ", padded("abcdef", 5) is "abcdef ".
std::string padded(const std::string& text, size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

bool ScopeRun::successful() const {
    // A run with no results counts as failed rather than as vacuously successful.
    if (results.empty()) return false;
    for (const auto& result : results)
        if (!result.isSuccessful()) return false;
    return true;
}

std::string formatDuration(std::chrono::duration<double> time) {
    std::ostringstream text;
    // Below one second the time shows in whole milliseconds rounded half up: 0.4567 s gives 456.7
    // + 0.5, cut to 457 ms. Otherwise seconds with two decimals: 1.234 s shows as "1.23 s".
    if (time.count() < 1.0)
        text << static_cast<long>(time.count() * 1000.0 + 0.5) << " ms";
    else
        text << std::fixed << std::setprecision(2) << time.count() << " s";
    return text.str();
}

std::string describeResult(const SyncScopeResult& result) {
    if (result.isSuccessful()) return "OK";
    std::string text = "FAILED";
    // Both notes can appear together, the encryption error's constant name first.
    if (result.encryptionError()) text += " (" + std::string(enumName(*result.encryptionError())) + ")";
    if (result.shouldPerformCompleteResync()) text += " (complete resync asked)";
    return text;
}

void printHoldings(std::ostream& out, const std::vector<DeviceView>& devices) {
    out << "What each device holds\n";
    out << "  " << padded("", 26);
    for (const auto& device : devices)
        out << padded(device.name, 12);
    out << "\n";
    // count is a per-device callable; each row is a 26-wide label then one 12-wide cell per
    // device, matching the header above.
    auto row = [&](const std::string& label, auto count) {
        out << "  " << padded(label, 26);
        for (const auto& device : devices)
            out << padded(std::to_string(count(device)), 12);
        out << "\n";
    };
    // Folders and bookmarks share one list and are told apart by isFolder; the bool adds as 0 or
    // 1.
    row("bookmarks", [](const DeviceView& d) {
        size_t n = 0;
        for (const auto& b : d.data->bookmarks)
            n += !b.isFolder();
        return n;
    });
    row("bookmark folders", [](const DeviceView& d) {
        size_t n = 0;
        for (const auto& b : d.data->bookmarks)
            n += b.isFolder();
        return n;
    });
    row("history entries", [](const DeviceView& d) { return d.data->history.size(); });
    row("passwords", [](const DeviceView& d) { return d.data->passwords.size(); });
    row("own open tabs", [](const DeviceView& d) { return d.data->tabs.size(); });
    row("other devices' tabs", [](const DeviceView& d) {
        size_t n = 0;
        for (const auto& device : d.remoteDevices)
            n += device.remoteTabs().size();
        return n;
    });
    // This row prints a fixed 30 for every device, not a count read from the view.
    row("settings", [](const DeviceView&) { return size_t{30}; });
    row("sites allowed pop-ups", [](const DeviceView& d) { return d.data->allowedPopupWebsites.size(); });
    row("sites allowed plain HTTP", [](const DeviceView& d) { return d.data->allowedHttpWebsites.size(); });
}

void printScopeResults(std::ostream& out, const std::vector<ScopeRun>& runs) {
    out << "Results per scope\n";
    std::string lastHeading;
    for (const ScopeRun& run : runs) {
        const std::string heading = run.round + ", " + run.device;
        // A heading prints only when round or device differs from the previous run's, so
        // consecutive runs of one pair group under one heading; the same pair later again gets a
        // new heading.
        if (heading != lastHeading) {
            out << "  " << heading << "\n";
            lastHeading = heading;
        }
        std::string results;
        for (const auto& result : run.results)
            results += (results.empty() ? "" : ", ") + describeResult(result);
        // An empty results list shows as "no result" instead of an empty cell.
        if (run.results.empty()) results = "no result";
        out << "    " << padded(std::string(enumName(run.scope)), 11) << padded(results, 30)
            << formatDuration(run.time) << "\n";
    }
}

void printRemoteTabs(std::ostream& out, const std::vector<DeviceView>& devices, size_t shownPerDevice) {
    out << "The other device's open tabs\n";
    for (const auto& viewer : devices) {
        if (viewer.remoteDevices.empty()) out << "  " << viewer.name << " sees no other device\n";
        for (const auto& device : viewer.remoteDevices) {
            const auto& tabs = device.remoteTabs();
            out << "  " << viewer.name << " sees " << device.deviceInfo().deviceVisibleName() << " with "
                << tabs.size() << " open tabs\n";
            // At most shownPerDevice tabs are listed: 12 tabs with shownPerDevice 5 prints five
            // lines then "... and 7 more".
            for (size_t i = 0; i < tabs.size() && i < shownPerDevice; ++i)
                out << "    " << tabs[i].title() << "  <" << tabs[i].url() << ">\n";
            if (tabs.size() > shownPerDevice)
                out << "    ... and " << tabs.size() - shownPerDevice << " more\n";
        }
    }
}

void printTimings(std::ostream& out, const std::vector<StepTime>& steps) {
    out << "Timings\n";
    // The total is the sum of the listed step times, not a separately measured wall time.
    std::chrono::duration<double> total{};
    for (const auto& step : steps) {
        out << "  " << padded(step.step, 52) << formatDuration(step.time) << "\n";
        total += step.time;
    }
    out << "  " << padded("total", 52) << formatDuration(total) << "\n";
}

void printComparison(std::ostream& out, const std::vector<KindComparison>& comparisons, size_t shownPerKind) {
    out << "Do the two devices agree?\n";
    for (const auto& comparison : comparisons) {
        out << "  " << padded(comparison.kind, 40)
            << (comparison.equal() ? "equal" : std::to_string(comparison.differences.size()) + " differences")
            << "\n";
        // Differences per kind are capped at shownPerKind lines, and the remainder is counted on
        // one line.
        for (size_t i = 0; i < comparison.differences.size() && i < shownPerKind; ++i)
            out << "    " << comparison.differences[i] << "\n";
        if (comparison.differences.size() > shownPerKind)
            out << "    ... and " << comparison.differences.size() - shownPerKind << " more\n";
    }
}

}  // namespace kurno::demo
