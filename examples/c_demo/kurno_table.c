#include "kurno_table.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

const libkurnosync_ExportedSymbols* kurno_table = NULL;

static void* loaded_library = NULL;

bool kurno_table_load(const char* path, char* error, unsigned long error_size) {
    loaded_library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (loaded_library == NULL) {
        snprintf(error, error_size, "cannot load %s: %s", path, dlerror());
        return false;
    }
    typedef const libkurnosync_ExportedSymbols* (*symbols_function)(void);
    symbols_function symbols;
    /* dlsym answers an object pointer; POSIX guarantees it converts to a function pointer. */
    void* found = dlsym(loaded_library, "libkurnosync_symbols");
    memcpy(&symbols, &found, sizeof symbols);
    if (found == NULL || (kurno_table = symbols()) == NULL) {
        snprintf(error, error_size, "%s has no table of entries", path);
        kurno_table_unload();
        return false;
    }
    return true;
}

void kurno_table_unload(void) {
    /* Called once every thread that used the table has ended; the C runtime keeps the library
     * mapped for as long as per-thread state of it remains. */
    kurno_table = NULL;
    if (loaded_library != NULL) dlclose(loaded_library);
    loaded_library = NULL;
}

void kurno_release(void* ref) {
    if (ref != NULL) kurno_table->DisposeStablePointer(ref);
}

char* kurno_take_text(const char* text) {
    if (text == NULL) return NULL;
    char* copy = strdup(text);
    kurno_table->DisposeString(text);
    if (copy == NULL) abort();
    return copy;
}

char* kurno_text_of(void* ref) {
    return kurno_take_text(KURNO_SYNC.util.objectToString((libkurnosync_kref_Any){ref}));
}

libkurnosync_kref_List kurno_text_list(const char* const* texts, int count) {
    libkurnosync_kref_MutableList list = KURNO_SYNC.util.newList();
    for (int i = 0; i < count; ++i) {
        libkurnosync_kref_Any text = KURNO_SYNC.util.stringToObject(texts[i]);
        KURNO_SYNC.util.addToList(list, text);
        kurno_release(text.ref);
    }
    return (libkurnosync_kref_List){list.ref};
}
