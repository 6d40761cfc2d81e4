#ifndef KURNO_C_DEMO_TABLE_H
#define KURNO_C_DEMO_TABLE_H

/* The sync library as a C host sees it: loaded at run time, reached only through the table
 * that libkurnosync_symbols returns. */

#include <stdbool.h>
#include <stdint.h>

#include "libkurnosync_api.h"

/* The loaded table; set by kurno_table_load. */
extern const libkurnosync_ExportedSymbols* kurno_table;

/* The members of the package com.kurno.sync, the start of every path into the table. */
#define KURNO_SYNC (kurno_table->root.com.kurno.sync)

/* Any handle as the neutral handle type that list and text entries take. */
#define KURNO_ANY(handle) ((libkurnosync_kref_Any){(handle).ref})

/* Loads the library at `path` and finds its table; on failure writes why to `error` and
 * answers false. */
bool kurno_table_load(const char* path, char* error, unsigned long error_size);
void kurno_table_unload(void);

/* Releases a handle the library returned (a NULL ref is ignored). */
void kurno_release(void* ref);

/* Takes a text the library returned: answers a copy the host owns (free it with free) and
 * releases the library's buffer. NULL stays NULL. */
char* kurno_take_text(const char* text);

/* The text form of any object (a string element gives itself), as a host-owned copy. */
char* kurno_text_of(void* ref);

/* A new list of the given texts, built with the table's list entries. */
libkurnosync_kref_List kurno_text_list(const char* const* texts, int count);

#endif
