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
        const std::filesystem::path file = Paths::ExecutableDir() / kWindowLibraryFile;
        if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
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
