#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sync/data/model/enum.h"
#include "sync/data/model/object.h"

namespace com::kurno::sync::merge {

// One node of a merged bookmark tree. A plain object: equality is identity.
class MergedNode final : public util::Object {
public:
    enum class Kind { Bookmark, Folder };
    enum class MergeState {
        LocalOnly,
        LocalOnlyWithNewLocalStructure,
        RemoteOnly,
        RemoteOnlyWithNewRemoteStructure,
        Local,
        LocalWithNewLocalStructure,
        Remote,
        RemoteWithNewRemoteStructure,
        Unchanged,
        UnchangedWithNewLocalStructure,
    };
    // Receives every node below the structure folders, with the guid of its parent (absent for
    // the nodes directly below a structure folder).
    using Visitor = std::function<void(const MergedNode& node, const std::optional<std::string>& parentGuid)>;

    static constexpr int32_t kFolderKind = 2;

    // kind: 2 is a folder, anything else a bookmark. mergeState: an ordinal of MergeState, or
    // std::out_of_range.
    MergedNode(std::vector<std::shared_ptr<MergedNode>> children, std::string guid, int32_t kind,
               int32_t mergeState, std::optional<std::string> oldLocalGuid,
               std::optional<std::string> oldRemoteGuid, std::optional<std::string> title,
               std::optional<std::string> url);
    ~MergedNode() override;
    MergedNode(const MergedNode&) = delete;
    MergedNode& operator=(const MergedNode&) = delete;

    KURNO_OBJECT_TYPE("com.kurno.sync.merge.MergedNode", util::Object)

    const std::vector<std::shared_ptr<MergedNode>>& children() const { return children_; }
    const std::string& guid() const { return guid_; }
    Kind kind() const { return kind_; }
    MergeState mergeState() const { return mergeState_; }
    const std::optional<std::string>& oldLocalGuid() const { return oldLocalGuid_; }
    const std::optional<std::string>& oldRemoteGuid() const { return oldRemoteGuid_; }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& url() const { return url_; }

    // Whether a guid names one of the structure folders that walks pass through without a visit.
    static bool isStructureGuid(std::string_view guid);

    // One line per node, parents first; each level below adds "| " to the indent.
    std::string toString(const std::string& indent) const;
    std::string toString() const override { return toString(""); }

    // Parents before children, children in order; the structure folders are passed through
    // without a visit. Iterative: merged trees can be as deep as the server's tree.
    void walkThrough(const std::optional<std::string>& parentGuid, const Visitor& visitor) const;
    // As walkThrough, over a tree nobody else holds: each node is let go once visited, so the
    // tree shrinks while the walk's own output grows.
    static void walkThroughReleasing(std::shared_ptr<MergedNode> root,
                                     const std::optional<std::string>& parentGuid, const Visitor& visitor);

private:
    void appendOwnLine(std::string& out, const std::string& indent) const;

    std::vector<std::shared_ptr<MergedNode>> children_;
    std::string guid_;
    Kind kind_;
    MergeState mergeState_;
    std::optional<std::string> oldLocalGuid_;
    std::optional<std::string> oldRemoteGuid_;
    std::optional<std::string> title_;
    std::optional<std::string> url_;
};

// "(Local, Local)", "(Local, New)", "(Remote, Remote)", "(Remote, New)", "(Unchanged, Unchanged)"
// or "(Unchanged, New)": whose value won, and whether a structure changed.
std::string_view mergeStateText(MergedNode::MergeState state);

}  // namespace com::kurno::sync::merge

namespace com::kurno::sync::util {

template <>
struct EnumDescriptor<merge::MergedNode::Kind> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.merge.MergedNode.Kind";
    static constexpr std::array<std::string_view, 2> names{"Bookmark", "Folder"};
};

template <>
struct EnumDescriptor<merge::MergedNode::MergeState> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.merge.MergedNode.MergeState";
    static constexpr std::array<std::string_view, 10> names{
        "LocalOnly", "LocalOnlyWithNewLocalStructure", "RemoteOnly", "RemoteOnlyWithNewRemoteStructure",
        "Local",     "LocalWithNewLocalStructure",     "Remote",     "RemoteWithNewRemoteStructure",
        "Unchanged", "UnchangedWithNewLocalStructure"};
};

}  // namespace com::kurno::sync::util
