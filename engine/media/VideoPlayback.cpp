/*
 * Feeds decoded pictures and sound into two queues that the player empties by running time. Step
 * decodes one unit a call, driven by Run on the worker thread or by FillTo on the frame thread.
 * The mutex guards the queues, position and run numbers but is released around stream calls, since
 * only the decoding side touches the stream. TakePicture moves the position that lets decoding go
 * on; TakeSound does not.
 */
#include "engine/media/VideoPlayback.h"

#include <algorithm>

namespace engine {

VideoPlayback::VideoPlayback(std::shared_ptr<VideoDecoder> decoder, std::string url, const VideoLimits& limits,
                             bool looping)
    : decoder_(std::move(decoder)), url_(std::move(url)), limits_(limits), threaded_(decoder_->threaded()),
      looping_(looping) {
    if (threaded_)
        thread_ = std::thread([this] { Run(); });
    else
        OpenStream();
}

VideoPlayback::~VideoPlayback() {
    {
        // Set under the mutex so the worker can't test the flag, miss the notify and then sleep
        // for good.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void VideoPlayback::OpenStream() {
    std::string error;
    auto stream = decoder_->Open(url_, limits_, stop_, error);
    std::lock_guard lock(mutex_);
    if (!stream) {
        error_ = error.empty() ? "cannot open" : error;
        state_ = State::Failed;
        return;
    }
    stream_ = std::move(stream);
    info_ = stream_->info();
    state_ = State::Ready;
}

VideoPlayback::State VideoPlayback::state() {
    std::lock_guard lock(mutex_);
    return state_;
}

std::string VideoPlayback::error() {
    std::lock_guard lock(mutex_);
    return error_;
}

void VideoPlayback::SetLooping(bool looping) {
    {
        std::lock_guard lock(mutex_);
        if (looping_ == looping) return;
        looping_ = looping;
    }
    wake_.notify_all();
}

void VideoPlayback::Seek(double seconds, double base) {
    {
        std::lock_guard lock(mutex_);
        // Only notes the request; the next Step sees the run numbers differ and moves the stream.
        ++wantedRun_;
        seekTo_ = seconds;
        seekBase_ = base;
        position_ = base + seconds;
        pictures_.clear();
        sound_.clear();
        ended_ = false;
    }
    wake_.notify_all();
}

bool VideoPlayback::Ahead() const {
    // An empty queue counts as far behind, and the later of the two decides, so a clip without
    // sound still stops at the lead.
    const double newest =
        std::max(pictures_.empty() ? -1e300 : pictures_.back().time, sound_.empty() ? -1e300 : sound_.back().time);
    return newest > position_ + kLead;
}

bool VideoPlayback::Step(std::unique_lock<std::mutex>& lock) {
    if (wantedRun_ != run_) {
        run_ = wantedRun_;
        const double to = seekTo_;
        base_ = seekBase_;
        // Seek(3, 20) on a 10-second clip gives 23, the third time round.
        dropTo_ = base_ + to;
        lock.unlock();
        std::string error;
        bool ok = stream_->Seek(to, error);
        lock.lock();
        if (!ok) {
            error_ = error;
            ended_ = true;
            return false;
        }
    }
    const unsigned run = run_;
    VideoUnit unit;
    std::string error;
    lock.unlock();
    bool got = stream_->Next(unit, error);
    lock.lock();
    // The unit belongs to the old run and must not enter the queues that Seek has cleared.
    if (run != wantedRun_) return true; // a seek came meanwhile
    if (!got) {
        if (!error.empty()) error_ = error;
        if (!looping_ || !error.empty()) {
            ended_ = true;
            return false;
        }
        // Round again from the start.
        lock.unlock();
        bool ok = stream_->Seek(0.0, error);
        lock.lock();
        if (run != wantedRun_) return true;
        if (!ok) {
            error_ = error;
            ended_ = true;
            return false;
        }
        // With a 10-second clip, base_ goes from 0 to 10, so second 2 now runs as 12.
        base_ += info_.length;
        dropTo_ = base_;
        return true;
    }
    unit.time += base_;
    // At 25 frames a second and a seek to 10, a picture at 9.95 ends at 9.99 and is dropped; one
    // at 9.98 ends at 10.02 and is kept.
    if (unit.kind == VideoUnit::Kind::Picture) {
        // A picture lasts until the next one; one that ends before the seek point is not shown.
        if (unit.time + 1.0 / std::max(1.0, info_.frameRate) <= dropTo_) return true;
        pictures_.push_back(std::move(unit));
    } else {
        const int ch = std::max(1, info_.audioChannels);
        const double rate = std::max(1, info_.audioSampleRate);
        if (unit.time < dropTo_) {
            // Cut to whole frames before multiplying by channels, which keeps the interleaving: a
            // block at 9.75, dropTo_ 10, 48000 Hz stereo, loses 12000 frames or 24000 samples.
            const auto skip = static_cast<size_t>((dropTo_ - unit.time) * rate) * static_cast<size_t>(ch);
            if (skip >= unit.samples.size()) return true;
            unit.samples.erase(unit.samples.begin(), unit.samples.begin() + static_cast<std::ptrdiff_t>(skip));
            unit.time = dropTo_;
        }
        sound_.push_back(std::move(unit));
    }
    return true;
}

void VideoPlayback::Run() {
    OpenStream();
    std::unique_lock lock(mutex_);
    if (state_ != State::Ready) return;
    while (!stop_) {
        wake_.wait(lock, [this] { return stop_ || wantedRun_ != run_ || (!ended_ && !Ahead()); });
        if (stop_) break;
        Step(lock);
    }
}

void VideoPlayback::FillTo(double position) {
    std::unique_lock lock(mutex_);
    position_ = std::max(position_, position);
    if (threaded_) {
        lock.unlock();
        wake_.notify_all();
        return;
    }
    if (state_ != State::Ready) return;
    while ((wantedRun_ != run_ || (!ended_ && !Ahead())) && Step(lock)) {
    }
}

bool VideoPlayback::TakePicture(double position, VideoUnit& picture) {
    FillTo(position);
    std::lock_guard lock(mutex_);
    bool found = false;
    while (!pictures_.empty() && pictures_.front().time <= position + 1e-6) {
        picture = std::move(pictures_.front());
        pictures_.pop_front();
        found = true;
    }
    return found;
}

void VideoPlayback::TakeSound(double until, std::vector<float>& samples) {
    std::lock_guard lock(mutex_);
    // A block is handed over whole once it starts before `until`, even if it runs past it.
    while (!sound_.empty() && sound_.front().time < until) {
        samples.insert(samples.end(), sound_.front().samples.begin(), sound_.front().samples.end());
        sound_.pop_front();
    }
}

} // namespace engine
