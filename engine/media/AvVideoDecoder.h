#pragma once
// Decodes clips with libavformat and libavcodec: files (a path or file://)
// and http(s) addresses, read whole into memory first within the limits'
// byte cap and timeout, so seeking and looping never go back to the network.
// Pictures are converted (and scaled down to the limits) with libswscale,
// sound to interleaved float, at most two channels, with libswresample.
#include "engine/media/VideoDecoder.h"

namespace engine {

class AvVideoDecoder final : public VideoDecoder {
public:
    std::unique_ptr<VideoStream> Open(std::string_view url, const VideoLimits& limits, const std::atomic<bool>& stop,
                                      std::string& error) override;
};

} // namespace engine
