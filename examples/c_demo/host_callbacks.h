#ifndef KURNO_C_DEMO_HOST_CALLBACKS_H
#define KURNO_C_DEMO_HOST_CALLBACKS_H

/* The host functions a SyncManagerHolder calls: they read the device's data into lists through
 * the table, apply the library's actions to it, answer the profile, the time and the directory,
 * take log lines and remote devices, and read the ids behind bulk-deletion notices. */

#include "demo_device.h"

/* The ids behind one bulk-deletion notice: the opaque host set the holder hands back to the
 * id reader. */
typedef struct {
    char** ids;
    size_t count;
} host_id_set;

/* A new holder over the device's host functions and the host cipher. */
libkurnosync_kref_com_kurno_sync_impl_SyncManagerHolder host_callbacks_new_holder(demo_device* device);

void remote_devices_clear(remote_devices* remote);

#endif
