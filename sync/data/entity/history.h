/*
 * Declares the history record, which holds a uuid, title, URL and creation time in milliseconds.
 * Its fields() table pairs each JSON key with its member, and the shared record base builds the
 * record's text form, hash and equality from that table.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "sync/data/model/record.h"

namespace com::kurno::sync::data::entity {

// One history entry.
class History final : public util::Record<History> {
public:
    // Json::decodeFromString names this record in a read failure when no other type name is
    // passed.
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.entity.History";

    History(std::string uuid, std::string title, std::string url, int64_t createdAtMs)
        : uuid_(std::move(uuid)), title_(std::move(title)), url_(std::move(url)), createdAtMs_(createdAtMs) {}

    static constexpr auto fields() {
        using util::field;
        // Keys go in member order, and the record's text form lists them in that same order.
        return std::tuple{field("uuid", &History::uuid_), field("title", &History::title_),
                          field("url", &History::url_), field("createdAtMs", &History::createdAtMs_)};
    }

    const std::string& uuid() const { return uuid_; }
    const std::string& title() const { return title_; }
    const std::string& url() const { return url_; }
    int64_t createdAtMs() const { return createdAtMs_; }

private:
    std::string uuid_;
    std::string title_;
    std::string url_;
    // Milliseconds, held as a 64-bit signed count.
    int64_t createdAtMs_;
};

}  // namespace com::kurno::sync::data::entity
