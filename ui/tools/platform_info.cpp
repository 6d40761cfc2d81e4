/*
 * Reports the running operating system as a name and version string, and whether the binary was
 * compiled for x86-64.
 */
#include "ui/tools/platform_info.h"

#include <QOperatingSystemVersion>

namespace kurno::qt {

QString PlatformInfo::currOsInfo() {
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    return QStringLiteral("%1 %2.%3.%4")
        .arg(os.name())
        .arg(os.majorVersion())
        .arg(os.minorVersion())
        .arg(os.microVersion());
}

// This is decided at compile time from Qt's processor macro, not by asking the machine.
bool PlatformInfo::isBuiltForX64() {
#if defined(Q_PROCESSOR_X86_64)
    return true;
#else
    return false;
#endif
}

}  // namespace kurno::qt
