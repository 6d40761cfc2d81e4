#include "sync/merge/dogear_binding.h"

#include <dlfcn.h>

#include <cstdint>

namespace dogear {
namespace {

// libdogear's own handle. Linked by this library, it is loaded already; its soname finds it.
void* ownLibrary() {
#ifdef KURNO_DOGEAR_SONAME
    return ::dlopen(KURNO_DOGEAR_SONAME, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
#else
    return nullptr;
#endif
}

// The function as libdogear defines it. A name looked up through the process's global scope
// would be the first definition in load order, and a host program or an earlier library may
// define an "init" or a "merge" of its own; the library's own handle searches libdogear first.
template <class F>
F ownFunction(void* library, const char* name, F linked) {
    void* symbol = library != nullptr ? ::dlsym(library, name) : nullptr;
    if (symbol == nullptr) return linked;
    return reinterpret_cast<F>(reinterpret_cast<uintptr_t>(symbol));
}

}  // namespace

const Functions& linkedFunctions() {
    static const Functions functions = [] {
        void* library = ownLibrary();
        return Functions{ownFunction(library, "init", &::init),
                         ownFunction(library, "add_folder", &::add_folder),
                         ownFunction(library, "add_bookmark", &::add_bookmark),
                         ownFunction(library, "add_deletion", &::add_deletion),
                         ownFunction(library, "merge", &::merge),
                         ownFunction(library, "free_merge_result", &::free_merge_result)};
    }();
    return functions;
}

}  // namespace dogear
