// Calls into each installed library once, so that the headers compile outside the tree, the
// libraries link by their plain names and load with everything they need.
#include <cstdio>

#include "dogear/dogear.h"
#ifdef WITH_UI
#include "ui/kurno_qt_api.h"
#endif

// The table's record type comes with the sync library's C header; its address is all this needs.
extern "C" const void* libkurnosync_symbols(void);

int main() {
    if (libkurnosync_symbols() == nullptr) {
        std::puts("libkurnosync_symbols answered no table");
        return 1;
    }

    init();
    dogear_merge_result result = merge();
    const bool merged = result.root.guid != nullptr;
    free_merge_result(&result);
    if (!merged) {
        std::puts("an empty merge answered no root");
        return 1;
    }

#ifdef WITH_UI
    // Starting Qt needs a display; that the entry point resolves is what is checked here.
    bool (*volatile initQtLib)() = &kurno::qt::InitQtLib;
    if (initQtLib == nullptr) {
        return 1;
    }
#endif
    std::puts("kurno consumer: ok");
    return 0;
}
