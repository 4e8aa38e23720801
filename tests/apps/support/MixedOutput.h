#pragma once
// What an attendee hears: the mixed output as SDL's disk audio driver writes
// it (48 kHz float stereo) to a file of the test's own.
#include <filesystem>
#include <string>

namespace apptest {

class MixedOutput {
public:
    static constexpr int kRate = 48000;
    MixedOutput() = default;
    explicit MixedOutput(std::filesystem::path raw) : raw_(std::move(raw)) {}
    // The environment that sends a run's sound to the file.
    std::string Driver() const { return "SDL_AUDIODRIVER=disk"; }
    std::string File() const { return "SDL_DISKAUDIOFILE=" + raw_.string(); }
    // Seconds of output written so far.
    double Written() const;
    // The level of `hz` in the left channel of [from, to) seconds: a sine of
    // amplitude A reads A. Measured over 100 ms blocks and taken at the given
    // quantile of them: the median by default, so a lost packet does not sway
    // it; a higher one where a loaded machine's late frames may leave blocks
    // partly silent. -1 when not a block was written.
    double Level(double from, double to, double hz, double quantile = 0.5) const;

private:
    std::filesystem::path raw_;
};

} // namespace apptest
