/*
 * Runs one worker thread that takes jobs from a queue guarded by mutex_ and decodes them with the
 * lock released.
 */
#include "engine/render/ImageDecoder.h"

namespace engine {

// thread_ is declared last, so the mutex, condition and queue exist before Run starts using them.
ImageDecoder::ImageDecoder() : thread_([this] { Run(); }) {}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::shared_ptr<ImageDecoder::Job> ImageDecoder::Decode(std::vector<std::uint8_t> bytes, int maxSide) {
    auto job = std::make_shared<Job>();
    job->bytes = std::move(bytes);
    job->maxSide = maxSide;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void ImageDecoder::Run() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->image = DecodeImage(job->bytes, job->maxSide);
        job->bytes = {};
        // Set last, because the atomic store publishes the finished image to a caller polling
        // done.
        job->done = true;
    }
}

} // namespace engine
