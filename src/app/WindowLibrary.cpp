#include "app/WindowLibrary.h"

#include <dlfcn.h>

#include "platform/Paths.h"

namespace Quorvane::App {

const WindowLibrary* LoadWindowLibrary(std::string& error) {
    // Loaded once; never unloaded, since the window's objects and the engine's records of them
    // may live until the process ends.
    static const WindowLibrary* library = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Beside the executable in the build tree; in the lib folder of an installed one.
        const std::filesystem::path exeDir = Paths::ExecutableDir();
        std::filesystem::path file = exeDir / kWindowLibraryFile;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            const std::filesystem::path installed =
                (exeDir / kInstalledWindowLibraryDir / kWindowLibraryFile).lexically_normal();
            if (std::filesystem::exists(installed, ec)) file = installed;
        }
        if (!std::filesystem::exists(file, ec)) {
            failure = std::string("no ") + kWindowLibraryFile + " in " + exeDir.string() + " nor in " +
                      (exeDir / kInstalledWindowLibraryDir).lexically_normal().string();
        } else if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            using Entry = const WindowLibrary* (*)();
            if (auto entry = reinterpret_cast<Entry>(dlsym(handle, kWindowLibraryEntry))) library = entry();
            if (!library) failure = file.string() + " has no " + kWindowLibraryEntry;
        } else {
            const char* reason = dlerror();
            failure = reason ? reason : "cannot load " + file.string();
        }
    }
    if (!library) error = failure;
    return library;
}

}  // namespace Quorvane::App
