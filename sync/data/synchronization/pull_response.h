/*
 * Holds one page of a pull reply: its items, an error, the server's cursor and whether more pages
 * follow. fields() lists the four members for the generic record code, which uses this order for
 * JSON keys, text and the combined hash. Every key may be missing when read; a missing key reads
 * as absent, or as false for the flag.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "sync/data/model/record.h"
#include "sync/data/synchronization/sync_error.h"
#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::data::synchronization {

// The server's reply to a pull request: one page of items.
class PullResponse final : public util::Record<PullResponse> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.synchronization.PullResponse";

    // With no arguments this is the empty reply that the JSON text {} reads as.
    explicit PullResponse(std::optional<std::vector<SyncItem>> response = std::nullopt,
                          std::optional<SyncError> error = std::nullopt,
                          std::optional<std::string> offset = std::nullopt, bool hasMoreItems = false)
        : response_(std::move(response)),
          error_(std::move(error)),
          offset_(std::move(offset)),
          hasMoreItems_(hasMoreItems) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{
            field("response", &PullResponse::response_, {.optional = true}),
            field("error", &PullResponse::error_, {.optional = true}),
            field("offset", &PullResponse::offset_, {.optional = true}),
            field("hasMoreItems", &PullResponse::hasMoreItems_, {.jsonKey = "has_more", .optional = true})};
    }

    const std::optional<std::vector<SyncItem>>& response() const { return response_; }
    const std::optional<SyncError>& error() const { return error_; }
    // The server's cursor after this page.
    const std::optional<std::string>& offset() const { return offset_; }
    bool hasMoreItems() const { return hasMoreItems_; }

private:
    std::optional<std::vector<SyncItem>> response_;
    std::optional<SyncError> error_;
    std::optional<std::string> offset_;
    bool hasMoreItems_;
};

}  // namespace com::kurno::sync::data::synchronization
