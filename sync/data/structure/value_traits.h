#pragma once

#include <cstdint>
#include <string>

#include "sync/data/json/value_codec.h"

namespace com::kurno::sync::data::structure {

// Hash and text of an item or an id, as every value of the system has them.
template <class V>
int32_t hashOfValue(const V& value) {
    return util::ValueCodec<V>::hash(value);
}

template <class V>
void appendText(std::string& out, const V& value) {
    util::ValueCodec<V>::text(out, value);
}

}  // namespace com::kurno::sync::data::structure
