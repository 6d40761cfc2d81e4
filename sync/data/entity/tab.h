/*
 * Declares the tab record, used both for this device's tabs and for the tabs that a remote device
 * lists. Its six fields are named once in fields(), which pairs each JSON key with its member. The
 * record base builds the text form, hash, equality and copy from that table in declaration order,
 * so a field missing from the table is missing from all of them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "sync/data/model/record.h"

namespace com::kurno::sync::data::entity {

// One open tab, of this device or of another device.
class Tab final : public util::Record<Tab> {
public:
    // Also the default type name that a failed JSON read reports for a tab.
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.entity.Tab";

    // All the strings are taken by value and moved, so a caller can pass temporaries without a
    // copy.
    Tab(std::string uuid, std::string title, std::string url, std::string deviceUuid,
        std::string deviceVisibleName, int32_t order)
        : uuid_(std::move(uuid)),
          title_(std::move(title)),
          url_(std::move(url)),
          deviceUuid_(std::move(deviceUuid)),
          deviceVisibleName_(std::move(deviceVisibleName)),
          order_(order) {}

    static constexpr auto fields() {
        using util::field;
        // A new member must also be added here, or it drops out of the JSON, the text form and the
        // equality.
        return std::tuple{field("uuid", &Tab::uuid_),
                          field("title", &Tab::title_),
                          field("url", &Tab::url_),
                          field("deviceUuid", &Tab::deviceUuid_),
                          field("deviceVisibleName", &Tab::deviceVisibleName_),
                          field("order", &Tab::order_)};
    }

    const std::string& uuid() const { return uuid_; }
    const std::string& title() const { return title_; }
    const std::string& url() const { return url_; }
    const std::string& deviceUuid() const { return deviceUuid_; }
    const std::string& deviceVisibleName() const { return deviceVisibleName_; }
    // The tab's position on its device.
    int32_t order() const { return order_; }

private:
    std::string uuid_;
    std::string title_;
    std::string url_;
    std::string deviceUuid_;
    std::string deviceVisibleName_;
    // A 32-bit signed position, written as a JSON number.
    int32_t order_;
};

}  // namespace com::kurno::sync::data::entity
