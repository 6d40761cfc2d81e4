/*
 * Returns the base URL and CA bundle fixed as macros at compile time.
 */
#include "sync/platform/server_address.h"

namespace com::kurno::sync::platform {

const char* configuredBaseUrl() {
    return KURNO_SYNC_BASE_URL;
}

const char* configuredCaBundle() {
    return KURNO_SYNC_CA_BUNDLE;
}

}  // namespace com::kurno::sync::platform
