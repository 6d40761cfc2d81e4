#ifndef KURNO_C_DEMO_REPORT_H
#define KURNO_C_DEMO_REPORT_H

/* What the demonstration prints at its end: each device's data, results and the other device's
 * tabs, and whether the two devices agree. Nothing printed here is a secret: passwords are
 * compared, never shown. */

#include <stdbool.h>
#include <stdio.h>

#include "demo_device.h"

void report_device(FILE* out, const demo_device* device, const demo_device* other);
/* Prints the comparison of the two devices' data; answers true when they agree. */
bool report_comparison(FILE* out, const demo_device* first, const demo_device* second);

#endif
