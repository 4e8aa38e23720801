/*
 * Reads a raw sound file of interleaved float stereo and measures how strong one frequency is in a
 * stretch of it. A frame is two 4-byte samples, so time turns into a file position at 384000 bytes
 * a second.
 */
#include "apps/support/MixedOutput.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

namespace apptest {

namespace fs = std::filesystem;

double MixedOutput::Written() const {
    std::error_code ec;
    const auto bytes = fs::file_size(raw_, ec);
    return ec ? 0.0 : static_cast<double>(bytes) / (kRate * 2 * 4);
}

double MixedOutput::Level(double from, double to, double hz, double quantile) const {
    constexpr size_t kBlock = kRate / 10;
    std::ifstream in(raw_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from * kRate) * 2 * 4);
    std::vector<float> samples(static_cast<size_t>((to - from) * kRate) * 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
    // Only whole blocks count: 4800 frames, or 38400 bytes, each. A shorter tail is dropped.
    const size_t blocks = static_cast<size_t>(in.gcount()) / 8 / kBlock;
    if (blocks == 0) return -1;
    std::vector<double> levels;
    for (size_t b = 0; b < blocks; ++b) {
        double re = 0, im = 0;
        for (size_t i = 0; i < kBlock; ++i) {
            const double angle = 2 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
            const float s = samples[2 * (b * kBlock + i)];
            re += s * std::cos(angle);
            im -= s * std::sin(angle);
        }
        // Summed over N samples, a sine of amplitude A gives A*N/2, hence the factor 2/N. This is
        // exact when whole cycles fit the block, as for multiples of 10 Hz.
        levels.push_back(2 * std::hypot(re, im) / kBlock);
    }
    // With 10 blocks, quantile 0.5 picks index 5, and 1.0 gives 10, held to 9.
    const size_t upper = std::min(blocks - 1, static_cast<size_t>(static_cast<double>(blocks) * quantile));
    std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(upper), levels.end());
    return levels[upper];
}

} // namespace apptest
