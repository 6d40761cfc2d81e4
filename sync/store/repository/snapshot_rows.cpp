#include "sync/store/repository/snapshot_rows.h"

#include <algorithm>
#include <limits>

namespace com::kurno::sync::data::repository {
namespace {

// Room left between two rows written one after the other, for rows placed between them later.
constexpr int64_t kRowSpacing = int64_t{1} << 20;

// The indexes of a longest subsequence of unchanged rows whose positions increase (patience
// sorting), in order.
std::vector<size_t> longestInOrder(const std::vector<UnchangedRow>& unchanged) {
    std::vector<size_t> tails;  // per length - 1, the index ending the best run of that length
    std::vector<size_t> previous(unchanged.size(), std::numeric_limits<size_t>::max());
    for (size_t index = 0; index < unchanged.size(); ++index) {
        const auto place = std::lower_bound(
            tails.begin(), tails.end(), unchanged[index].position,
            [&](size_t tail, size_t position) { return unchanged[tail].position < position; });
        if (place != tails.begin()) previous[index] = *(place - 1);
        if (place == tails.end()) {
            tails.push_back(index);
        } else {
            *place = index;
        }
    }
    std::vector<size_t> run;
    for (size_t index = tails.empty() ? previous.size() : tails.back(); index < previous.size();
         index = previous[index])
        run.push_back(index);
    std::reverse(run.begin(), run.end());
    return run;
}

SnapshotPlacement everyRowAnew(size_t rowCount) {
    SnapshotPlacement placement;
    placement.rewriteAll = true;
    placement.newPlaces.reserve(rowCount);
    for (size_t position = 0; position < rowCount; ++position)
        placement.newPlaces.emplace_back(kRowSpacing * static_cast<int64_t>(position + 1));
    return placement;
}

// Places `count` rows after `lower` and before `upper` (none: the end of the table); false when
// they do not fit.
bool placeBetween(int64_t lower, std::optional<int64_t> upper, size_t first, size_t count,
                  std::vector<std::optional<int64_t>>& places) {
    if (count == 0) return true;
    const auto rows = static_cast<int64_t>(count);
    int64_t step = kRowSpacing;
    if (upper) {
        if (*upper - lower - 1 < rows) return false;
        step = (*upper - lower) / (rows + 1);
    } else if (lower > std::numeric_limits<int64_t>::max() - kRowSpacing * (rows + 1)) {
        return false;
    }
    for (int64_t k = 0; k < rows; ++k)
        places[first + static_cast<size_t>(k)] = lower + step * (k + 1);
    return true;
}

}  // namespace

// Items of distinct uuids, the usual case, are the rows themselves, each at its own index: the
// map of every uuid's last index is then already the map of positions.
SnapshotRows rowsOfSnapshot(const std::vector<synchronization::SyncItem>& items) {
    SnapshotRows snapshot;
    std::unordered_map<std::string_view, size_t>& lastOf = snapshot.positionOf;
    lastOf.reserve(items.size());
    for (size_t index = 0; index < items.size(); ++index)
        lastOf.insert_or_assign(items[index].uuid(), index);
    snapshot.rows.reserve(lastOf.size());
    if (lastOf.size() == items.size()) {
        for (const synchronization::SyncItem& item : items)
            snapshot.rows.push_back(&item);
        return snapshot;
    }
    for (size_t index = 0; index < items.size(); ++index) {
        if (lastOf.at(items[index].uuid()) == index) snapshot.rows.push_back(&items[index]);
    }
    lastOf.clear();
    for (size_t position = 0; position < snapshot.rows.size(); ++position)
        lastOf.emplace(snapshot.rows[position]->uuid(), position);
    return snapshot;
}

// A row's entry in the uuid index takes its uuid and some 16 bytes more. Written in the
// snapshot's order, as good as random for the index, its pages end up about two thirds full, and
// a page in the cache costs about a fifth more than its bytes: twice the entries' bytes holds
// the index, with room for the table's pages that the rows fill meanwhile and leave behind.
int64_t snapshotWritePageCache(const std::vector<const synchronization::SyncItem*>& rows) {
    constexpr int64_t kIndexEntryBytes = 16;
    int64_t entryBytes = 0;
    for (const synchronization::SyncItem* row : rows)
        entryBytes += static_cast<int64_t>(row->uuid().size()) + kIndexEntryBytes;
    return 2 * entryBytes / 1024;
}

SnapshotPlacement placeSnapshotRows(size_t rowCount, const std::vector<UnchangedRow>& unchanged) {
    const std::vector<size_t> kept = longestInOrder(unchanged);
    std::vector<std::optional<int64_t>> keptRowid(rowCount);
    for (const size_t index : kept)
        keptRowid[unchanged[index].position] = unchanged[index].rowid;

    SnapshotPlacement placement;
    placement.newPlaces.assign(rowCount, std::nullopt);
    int64_t lower = 0;
    size_t runStart = 0;
    for (size_t position = 0; position <= rowCount; ++position) {
        if (position < rowCount && !keptRowid[position]) continue;
        const std::optional<int64_t> upper = position < rowCount ? keptRowid[position] : std::nullopt;
        if (!placeBetween(lower, upper, runStart, position - runStart, placement.newPlaces))
            return everyRowAnew(rowCount);
        if (upper) lower = *upper;
        runStart = position + 1;
    }
    std::vector<bool> isKept(unchanged.size(), false);
    for (const size_t index : kept)
        isKept[index] = true;
    for (size_t index = 0; index < unchanged.size(); ++index) {
        if (!isKept[index]) placement.displaced.push_back(unchanged[index].position);
    }
    return placement;
}

}  // namespace com::kurno::sync::data::repository
