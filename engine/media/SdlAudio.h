#pragma once
// SDL's audio subsystem, started once per device that uses it. Without a
// sound card ALSA writes its own complaints to standard error as SDL probes
// it; they are kept out of the log, where the device's own line says why
// there is no sound.
#include <string>

namespace engine {

// False with SDL's reason in `error`.
bool StartSdlAudio(std::string& error);
void StopSdlAudio();

} // namespace engine
