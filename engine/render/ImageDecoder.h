#pragma once
// Decodes downloaded images on a thread of its own, one at a time, so that
// the frame goes on while a large picture is read and at most one picture's
// full-size pixels are in memory at once.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class ImageDecoder {
public:
    struct Job {
        std::vector<std::uint8_t> bytes;
        int maxSide = 0;
        DecodedImage image; // read only once done
        std::atomic<bool> done{false};
    };

    ImageDecoder();
    // Waits for the image being decoded; those still queued are left undone.
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Queues the bytes; the job's done turns true once its image is ready.
    std::shared_ptr<Job> Decode(std::vector<std::uint8_t> bytes, int maxSide);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace engine
