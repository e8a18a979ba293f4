#include "engine/host/GlDriverLeaks.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// File names of the driver's own libraries; their dependencies stay loaded through them.
constexpr std::string_view kDriverNames[] = {"_dri.so", "libgallium", "libEGL_mesa.so", "libGLX_mesa.so"};

bool IsDriverLibrary(std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (std::string_view name : kDriverNames)
        if (file.find(name) != std::string_view::npos) return true;
    return false;
}

}  // namespace

void KeepGlDriverLoaded() {
    std::vector<std::string> driver;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name != nullptr && IsDriverLibrary(info->dlpi_name))
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            return 0;
        },
        &driver);
    // Opening a loaded library again with RTLD_NODELETE marks it never to be unloaded; the
    // extra reference it takes is never given back on purpose.
    for (const std::string& path : driver) dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

const char* GlDriverLeakSuppressions() {
    return "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n";
}

}  // namespace engine

// Read by LeakSanitizer at start in the sanitizer builds; unused in the others. Linked into
// every program that opens a window (the window host calls KeepGlDriverLoaded).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return engine::GlDriverLeakSuppressions();
}
