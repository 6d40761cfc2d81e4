#include "sync/merge/dogear_binding.h"

namespace dogear {

const Functions& linkedFunctions() {
    static const Functions functions{&::init,         &::add_folder, &::add_bookmark,
                                     &::add_deletion, &::merge,      &::free_merge_result};
    return functions;
}

}  // namespace dogear
