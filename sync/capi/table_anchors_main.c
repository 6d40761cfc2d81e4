/* A host's view of the table: compiled as C11 against the generated header only, it indexes the
 * table as raw pointers and checks the slots the interface documents by number. */
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "capi_type_slots.h"
#include "libkurnosync_api.h"

/* Any entry as a bare function pointer, so the table can be indexed as an array. */
typedef void (*AnySlot)(void);
/* Shape of the entry-constant slots: no arguments, an object handle back. */
typedef libkurnosync_kref_Any (*EntrySlot)(void);
typedef const libkurnosync_KType* (*TypeSlot)(void);

static int failures = 0;

/* Reports a failure and keeps going, so one run lists every failing slot. */
static void check(int ok, const char* what, size_t slot) {
    if (!ok) {
        fprintf(stderr, "slot %zu: %s\n", slot, what);
        ++failures;
    }
}

/* Views the table as a flat pointer array, which the size check in main backs; index must stay
   below 1,245. */
static AnySlot slotAt(size_t index) {
    return ((const AnySlot*)libkurnosync_symbols())[index];
}

static void* firstCall(void* out) {
    *(const libkurnosync_ExportedSymbols**)out = libkurnosync_symbols();
    return NULL;
}

/* Fills out, which must hold kTypeSlotCount pointers, from each slot in kTypeSlots. */
static void* readTypes(void* out) {
    const libkurnosync_KType** types = out;
    for (size_t i = 0; i < kTypeSlotCount; ++i)
        types[i] = ((TypeSlot)slotAt(kTypeSlots[i]))();
    return NULL;
}

/* Compares the text of the constant at index with expected, then releases both the text and the
   handle. */
static void checkEntryText(size_t index, const char* expected) {
    const libkurnosync_ExportedSymbols* table = libkurnosync_symbols();
    libkurnosync_kref_Any constant = ((EntrySlot)slotAt(index))();
    const char* text = table->root.com.kurno.sync.util.objectToString(constant);
    check(text != NULL && strcmp(text, expected) == 0, expected, index);
    table->DisposeString(text);
    table->DisposeStablePointer(constant.ref);
}

int main(void) {
    /* Two threads make the process's first calls and get the same table. */
    const libkurnosync_ExportedSymbols* seen[2] = {NULL, NULL};
    pthread_t threads[2];
    for (int i = 0; i < 2; ++i)
        pthread_create(&threads[i], NULL, firstCall, &seen[i]);
    for (int i = 0; i < 2; ++i)
        pthread_join(threads[i], NULL);
    /* Both threads and a later call from main must see one non-null table. */
    check(seen[0] != NULL && seen[0] == seen[1] && seen[0] == libkurnosync_symbols(), "one table", 0);
    const libkurnosync_ExportedSymbols* table = libkurnosync_symbols();

    checkEntryText(100, "INFO");
    checkEntryText(102, "ERROR");
    checkEntryText(738, "BOOKMARKS");
    checkEntryText(742, "PASSWORDS");

    /* Slot 1240 returns a new mutable list that must be non-null and empty; its ref is rewrapped
       as a list for listSize. */
    libkurnosync_kref_MutableList list = ((libkurnosync_kref_MutableList(*)(void))slotAt(1240))();
    check(
        list.ref != NULL && table->root.com.kurno.sync.util.listSize((libkurnosync_kref_List){list.ref}) == 0,
        "an empty list", 1240);
    table->DisposeStablePointer(list.ref);

    /* 1,245 pointer-sized slots, 0 to 1244, so slotAt's view lines up with the named members. */
    check(sizeof(libkurnosync_ExportedSymbols) == 1245 * sizeof(AnySlot), "1,245 slots", 1244);
    check((AnySlot)table->root.com.kurno.sync.util.stringToObject == slotAt(1244), "the last slot", 1244);
    check((AnySlot)table->DisposeStablePointer == slotAt(0), "the first slot", 0);

    /* Type records: the same on every call and thread, one per class. */
    static const libkurnosync_KType* first[kTypeSlotCount];
    static const libkurnosync_KType* again[kTypeSlotCount];
    pthread_t other;
    /* Read once here and once on another thread; a mismatch means records differ by thread or by
       call. */
    readTypes(first);
    pthread_create(&other, NULL, readTypes, again);
    pthread_join(other, NULL);
    for (size_t i = 0; i < kTypeSlotCount; ++i) {
        check(first[i] != NULL && first[i] == again[i], "a stable type record", kTypeSlots[i]);
        /* Comparing with every earlier record catches two classes sharing one record. */
        for (size_t j = 0; j < i; ++j)
            check(first[i] != first[j], "a type record of its own", kTypeSlots[i]);
    }
    if (failures == 0) printf("%zu type records and the anchors check out\n", kTypeSlotCount);
    return failures == 0 ? 0 : 1;
}
