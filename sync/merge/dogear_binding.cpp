#include "sync/merge/dogear_binding.h"

// The merge library's exported functions (a C interface; see dogear_binding.h for the layouts).
extern "C" {
void init(void);
void add_folder(uint32_t destination, const char* guid, const char* parentGuid, const char* title,
                int64_t age, bool needsMerge);
void add_bookmark(uint32_t destination, const char* guid, const char* parentGuid, const char* title,
                  const char* url, int64_t age, bool needsMerge);
void add_deletion(uint32_t destination, const char* guid);
dogear::MergeResult merge(void);
void free_merge_result(dogear::MergeResult* result);
}

namespace dogear {

const Functions& linkedFunctions() {
    static const Functions functions{&::init,         &::add_folder, &::add_bookmark,
                                     &::add_deletion, &::merge,      &::free_merge_result};
    return functions;
}

}  // namespace dogear
