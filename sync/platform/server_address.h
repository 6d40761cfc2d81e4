#pragma once

namespace com::kurno::sync::platform {

// The sync server a copy of the library talks to, fixed when that copy is linked: the base URL
// (https, ending in /v1) and the CA bundle that verifies the server (empty: the system store).
// The deliverable is linked with the build's settings; the demonstration links a second copy of
// the same objects against its own server on loopback, so the installed library never changes.
const char* configuredBaseUrl();
const char* configuredCaBundle();

}  // namespace com::kurno::sync::platform
