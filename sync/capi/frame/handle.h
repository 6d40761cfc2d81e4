#pragma once

#include <memory>

#include "sync/data/model/object.h"

namespace com::kurno::sync::capi {

// What a handle keeps alive. Objects are shared with the library, so a handle holds one
// counted reference; the count is atomic, which lets a host release a handle on any thread.
using ObjectRef = std::shared_ptr<const util::Object>;

// A new handle's `ref` for the object; NULL for the absent object.
void* newHandle(ObjectRef object);

// The object behind a non-NULL `ref`.
const ObjectRef& objectOf(void* ref);

// Releases a handle made by newHandle; NULL is ignored.
void releaseHandle(void* ref);

}  // namespace com::kurno::sync::capi
