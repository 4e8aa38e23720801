#pragma once
// A native runtime library found by name ("OVRPlugin" → libOVRPlugin.so) and
// kept open for the life of the process. Symbols are resolved by name; a
// missing library or symbol is a null result with the loader's error text.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NativeLibrary {
public:
    // Null (with an error log) when the library cannot be loaded. Looks in the
    // added directories, then in the build's plugin directory, then where the
    // system loader looks.
    static NativeLibrary* Open(std::string_view name);
    static void AddSearchDirectory(std::string directory);

    void* Symbol(std::string_view symbol);
    template <class Fn>
    Fn* Resolve(std::string_view symbol) {
        return reinterpret_cast<Fn*>(Symbol(symbol));
    }

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const std::string& lastError() const { return error_; }

    NativeLibrary(std::string name, std::string path, void* handle)
        : name_(std::move(name)), path_(std::move(path)), handle_(handle) {}
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

private:
    std::string name_, path_, error_;
    void* handle_;
};

} // namespace engine
