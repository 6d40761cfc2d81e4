#pragma once
// Facts about the platform the library runs on (diagnostics; nothing calls them yet).

#include <QString>

namespace kurno::qt {

class PlatformInfo {
public:
    // Operating system name, a blank, and its version as major.minor.micro.
    static QString currOsInfo();
    static bool isBuiltForX64();
};

}  // namespace kurno::qt
