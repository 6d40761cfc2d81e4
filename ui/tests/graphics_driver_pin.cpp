#include "ui/tests/graphics_driver_pin.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace kurno::qt::testing {
namespace {

// Mesa's drivers are its dri/*_dri.so modules, which libGLX loads by path and unloads again.
bool isGraphicsDriver(std::string_view path) {
    return path.find("/dri/") != std::string_view::npos && path.ends_with("_dri.so");
}

int collectGraphicsDriver(dl_phdr_info* module, size_t, void* paths) {
    if (module->dlpi_name != nullptr && isGraphicsDriver(module->dlpi_name)) {
        static_cast<std::vector<std::string>*>(paths)->emplace_back(module->dlpi_name);
    }
    return 0;
}

}  // namespace

void keepGraphicsDriversLoadedUntilExit() {
    std::vector<std::string> paths;
    dl_iterate_phdr(collectGraphicsDriver, &paths);  // opened after the walk, outside its lock
    for (const std::string& path : paths) {
        // Only a driver already loaded; RTLD_NODELETE outlasts every dlclose of the display's.
        dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace kurno::qt::testing
