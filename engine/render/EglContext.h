#pragma once
// A windowless OpenGL 3.3 core context through EGL (Mesa's surfaceless
// platform first, then the default display), made once per process on first
// use and kept until exit. Drawing goes into framebuffer objects, so the
// context needs no surface.
#include <string>

namespace engine::detail {

class EglContext {
public:
    // The process's context, or null when no EGL display or GL 3.3 context
    // can be made (the reason is in failure()).
    static EglContext* Shared();
    static const std::string& failure();

    // Makes the context current on the calling thread.
    bool MakeCurrent();
    // A GL or EGL entry point by name; null when missing.
    void* Proc(const char* name) const;
    // Version and renderer strings, for the log.
    const std::string& description() const { return description_; }

private:
    EglContext() = default;
    bool Init(std::string& error);
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string description_;
};

} // namespace engine::detail
