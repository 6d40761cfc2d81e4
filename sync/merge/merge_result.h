#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "sync/data/model/record.h"
#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::merge {

// The outcome of a synchronizer's merge: actions for the client, in the order the merge made
// them, and items to push, in push order. T is the entity's kind of sync action.
template <class T>
class MergeResult final : public util::Record<MergeResult<T>> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.merge.MergeResult";

    MergeResult(std::vector<T> itemsToSaveLocally,
                std::vector<data::synchronization::SyncItem> itemsToSaveRemotely)
        : itemsToSaveLocally_(std::move(itemsToSaveLocally)),
          itemsToSaveRemotely_(std::move(itemsToSaveRemotely)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("itemsToSaveLocally", &MergeResult::itemsToSaveLocally_),
                          field("itemsToSaveRemotely", &MergeResult::itemsToSaveRemotely_)};
    }

    const std::vector<T>& itemsToSaveLocally() const { return itemsToSaveLocally_; }
    const std::vector<data::synchronization::SyncItem>& itemsToSaveRemotely() const {
        return itemsToSaveRemotely_;
    }

    // "MergeResult(\n\titemsToSaveLocally=[...], \n\titemsToSaveRemotely=[...]\n)".
    std::string toString() const override {
        std::string out = "MergeResult(\n\titemsToSaveLocally=";
        util::ValueCodec<std::vector<T>>::text(out, itemsToSaveLocally_);
        out += ", \n\titemsToSaveRemotely=";
        util::ValueCodec<std::vector<data::synchronization::SyncItem>>::text(out, itemsToSaveRemotely_);
        out += "\n)";
        return out;
    }

private:
    std::vector<T> itemsToSaveLocally_;
    std::vector<data::synchronization::SyncItem> itemsToSaveRemotely_;
};

}  // namespace com::kurno::sync::merge
