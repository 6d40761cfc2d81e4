#pragma once
// Keeps the process's OpenGL drivers mapped until it exits.

namespace kurno::qt::testing {

// Call before the program's application object goes: closing the X display unloads Mesa's DRI
// driver, and LeakSanitizer's check at exit then finds what the driver still keeps (reachable
// from its own data until then) as leaks from a module it can no longer name, which no
// suppression can match. A driver kept mapped stays scanned, its allocations reachable.
void keepGraphicsDriversLoadedUntilExit();

}  // namespace kurno::qt::testing
