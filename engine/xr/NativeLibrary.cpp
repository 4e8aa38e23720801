/*
 * Loads shared libraries by bare name and keeps one handle per name in a process-wide registry
 * behind one mutex. Opening asks the registry first, then checks the name and tries the candidate
 * paths in order; symbols are looked up through the handle that results. Failed opens are not
 * recorded, so a name can be tried again after another search directory is added.
 */
#include "engine/xr/NativeLibrary.h"

#include <cctype>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Debug.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::string> directories;
    std::map<std::string, std::unique_ptr<NativeLibrary>, std::less<>> open;
};

Registry& R() {
    static Registry registry;
    return registry;
}

bool ValidName(std::string_view name) {
    // A bare library name: no path parts, so callers cannot point the loader elsewhere.
    if (name.empty()) return false;
    // isalnum is undefined for negative char values, hence the cast.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    // Single dots pass, so "a.b" is accepted and "a..b" is refused.
    return name.find("..") == std::string_view::npos;
}

} // namespace

void NativeLibrary::AddSearchDirectory(std::string directory) {
    std::lock_guard lock(R().mutex);
    R().directories.push_back(std::move(directory));
}

NativeLibrary* NativeLibrary::Open(std::string_view name) {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    if (auto it = r.open.find(name); it != r.open.end()) return it->second.get();
    if (!ValidName(name)) {
        Debug::LogError("NativeLibrary: refused library name \"" + std::string(name) + "\"");
        return nullptr;
    }
    std::string file = "lib" + std::string(name) + ".so";
    std::vector<std::string> candidates;
    for (const auto& dir : r.directories) candidates.push_back(dir + "/" + file);
#ifdef VQ_PLUGIN_DIR
    candidates.push_back(std::string(VQ_PLUGIN_DIR) + "/" + file);
#endif
    // Without a slash in the path, dlopen searches the system's own locations.
    candidates.push_back(file);
    std::string errors;
    for (const auto& path : candidates) {
        // RTLD_NOW makes unresolved functions fail here rather than at their first call.
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            auto lib = std::make_unique<NativeLibrary>(std::string(name), path, handle);
            NativeLibrary* out = lib.get();
            r.open.emplace(std::string(name), std::move(lib));
            return out;
        }
        if (const char* e = dlerror()) errors = e;
    }
    Debug::LogError("NativeLibrary: cannot load " + std::string(name) + ": " + errors);
    return nullptr;
}

void* NativeLibrary::Symbol(std::string_view symbol) {
    // Clears any older error, so the text read below belongs to this lookup.
    dlerror();
    void* p = dlsym(handle_, std::string(symbol).c_str());
    if (!p) {
        const char* e = dlerror();
        error_ = e ? e : "symbol " + std::string(symbol) + " not found";
        Debug::LogError("NativeLibrary: " + name_ + ": " + error_);
    }
    return p;
}

} // namespace engine
