#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dogear/guid_map.h"

namespace kurno::dogear {

// Guids in the order they were first added; results follow that order, never a hash order.
class OrderedGuidSet {
public:
    bool add(std::string_view guid) {
        if (!index_.emplace(std::string(guid), static_cast<int>(order_.size())).second) {
            return false;
        }
        order_.emplace_back(guid);
        return true;
    }
    bool contains(std::string_view guid) const { return index_.find(guid) != index_.end(); }
    const std::vector<std::string>& inOrder() const { return order_; }

private:
    GuidMap<int> index_;
    std::vector<std::string> order_;
};

}  // namespace kurno::dogear
