#include "engine/media/SdlAudio.h"

#include <SDL.h>
#include <dlfcn.h>

namespace engine {
namespace {

void Quiet(const char*, int, const char*, int, const char*, ...) {}

// ALSA is SDL's to load; loaded first here, its error handler is set before SDL probes it.
void QuietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Quiet);
        return true;
    }();
    (void)done;
}

} // namespace

bool StartSdlAudio(std::string& error) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    error = SDL_GetError();
    return false;
}

void StopSdlAudio() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

} // namespace engine
