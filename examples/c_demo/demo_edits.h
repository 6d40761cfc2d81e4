#ifndef KURNO_C_DEMO_EDITS_H
#define KURNO_C_DEMO_EDITS_H

/* A day of browsing on one device: edits of its data, each reported to the holder the way a
 * browser reports it (single notices, bulk-deletion sets, or nothing where the library reads
 * the whole kind at the next sync). */

#include "demo_device.h"

typedef struct {
    uint64_t seed;
    /* out: one line per change, for people; never a secret */
    char** lines;
    size_t line_count;
} demo_edits;

/* A work item for device_post: argument is a demo_edits. */
void device_edit(demo_device* device, void* edits);
void demo_edits_free(demo_edits* edits);

#endif
