/*
 * Sets up one OpenGL 3.3 core context through EGL without a window, and looks up entry points by
 * name. Shared runs Init once and keeps its outcome, a context or null, while the reason for a
 * failure stays in the text that failure() returns. Init goes from display to API, config, context
 * and making it current; once a display is initialised, a failing step terminates it before
 * returning.
 */
#include "engine/render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdio>
#include <string_view>

namespace engine::detail {

namespace {
std::string& Failure() {
    static std::string text;
    return text;
}

// Has to run straight after the failing call and before eglTerminate, because eglGetError reports
// on the latest EGL call only.
std::string ErrorText(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// Matches whole names between spaces: a plain search would find "EGL_KHR_image" inside
// "EGL_KHR_image_base". A null list, which eglQueryString returns on failure, counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::string_view all(list), want(name);
    for (size_t pos = 0; (pos = all.find(want, pos)) != std::string_view::npos; pos += want.size()) {
        size_t end = pos + want.size();
        if ((pos == 0 || all[pos - 1] == ' ') && (end == all.size() || all[end] == ' ')) return true;
    }
    return false;
}
} // namespace

EglContext* EglContext::Shared() {
    // Kept for the whole process: tearing EGL down in static destruction
    // races the driver's own exit handlers.
    static EglContext* shared = [] {
        auto* ctx = new EglContext();
        // A failure is kept too: later calls return null without trying again.
        if (ctx->Init(Failure())) return ctx;
        delete ctx;
        return static_cast<EglContext*>(nullptr);
    }();
    return shared;
}

const std::string& EglContext::failure() { return Failure(); }

bool EglContext::Init(std::string& error) {
    // Client extensions are asked for without a display, since they decide which way to get one.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay dpy = EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLint major = 0, minor = 0;
    if (getPlatformDisplay && HasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
        dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A display that does not initialise is dropped, so that the default display below gets
        // its turn.
        if (dpy != EGL_NO_DISPLAY && !eglInitialize(dpy, &major, &minor)) dpy = EGL_NO_DISPLAY;
    }
    if (dpy == EGL_NO_DISPLAY) {
        dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
            error = dpy == EGL_NO_DISPLAY ? "no EGL display" : ErrorText("eglInitialize");
            return false;
        }
    }
    display_ = dpy;
    const char* dpyExts = eglQueryString(dpy, EGL_EXTENSIONS);
    // MakeCurrent binds the context with no surface, which EGL permits only with this extension.
    if (!HasExtension(dpyExts, "EGL_KHR_surfaceless_context")) {
        error = "EGL display cannot make a context current without a surface";
        eglTerminate(dpy);
        return false;
    }
    // Must come before eglCreateContext, which makes a context for the bound API; EGL starts out
    // with OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = ErrorText("eglBindAPI(OpenGL)");
        eglTerminate(dpy);
        return false;
    }
    // With the no-config extension the context is made without a config; otherwise the first one
    // that can render desktop OpenGL is taken.
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!HasExtension(dpyExts, "EGL_KHR_no_config_context")) {
        const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(dpy, want, &config, 1, &count) || count < 1) {
            error = ErrorText("eglChooseConfig(OpenGL)");
            eglTerminate(dpy);
            return false;
        }
    }
    const EGLint attribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, attribs);
    if (ctx == EGL_NO_CONTEXT) {
        error = ErrorText("eglCreateContext(OpenGL 3.3 core)");
        eglTerminate(dpy);
        return false;
    }
    // Set before the call below because MakeCurrent reads it, and cleared again if that fails.
    context_ = ctx;
    if (!MakeCurrent()) {
        error = ErrorText("eglMakeCurrent");
        eglDestroyContext(dpy, ctx);
        eglTerminate(dpy);
        context_ = nullptr;
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    // glGetString needs a current context, so this comes after MakeCurrent. A string that can't be
    // had shows as "?" and does not fail Init.
    auto glGetStringFn = reinterpret_cast<GetString>(Proc("glGetString"));
    auto text = [&](unsigned name) {
        const unsigned char* s = glGetStringFn ? glGetStringFn(name) : nullptr;
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    constexpr unsigned kRenderer = 0x1F01, kVersion = 0x1F02; // GL_RENDERER, GL_VERSION
    description_ = "OpenGL " + text(kVersion) + " on " + text(kRenderer) + " through EGL " + std::to_string(major) +
                   "." + std::to_string(minor);
    return true;
}

bool EglContext::MakeCurrent() {
    if (!context_) return false;
    // Saves a rebind when this thread already has the context. EGL lets a context be current on
    // one thread at a time, so the call below fails while another thread holds it.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_)) return true;
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

void* EglContext::Proc(const char* name) const { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

} // namespace engine::detail
