#pragma once
// One clip being played: opens it through a decoder and keeps a little of it
// decoded ahead of the player's position, on a thread of its own (or on the
// frame thread for decoders that ask for it). The player takes each picture
// when it is due and the sound a moment before.
//
// Times here run on across loops: the n-th time round the clip, its second s
// is n × length + s. A seek starts a new run; what was decoded before it is
// dropped.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/media/VideoDecoder.h"

namespace engine {

class VideoPlayback {
public:
    enum class State { Opening, Ready, Failed };

    VideoPlayback(std::shared_ptr<VideoDecoder> decoder, std::string url, const VideoLimits& limits, bool looping);
    ~VideoPlayback();
    VideoPlayback(const VideoPlayback&) = delete;
    VideoPlayback& operator=(const VideoPlayback&) = delete;

    State state();
    const VideoInfo& info() const { return info_; } // once Ready
    std::string error();

    void SetLooping(bool looping);
    // Decoding goes on from `seconds` into the clip, `base` being the running
    // time at the clip's start (a whole number of lengths).
    void Seek(double seconds, double base);
    // The latest picture due at `position` (older ones are dropped); false
    // when none is new.
    bool TakePicture(double position, VideoUnit& picture);
    // Sound that starts before `until`, in order, appended to `samples`.
    void TakeSound(double until, std::vector<float>& samples);

    // How far ahead decoding runs.
    static constexpr double kLead = 0.5;

private:
    void Run();
    void OpenStream();
    // Decodes one unit into the queue; false at the clip's end (not looping) or on a fault.
    bool Step(std::unique_lock<std::mutex>& lock);
    bool Ahead() const;
    void FillTo(double position);

    std::shared_ptr<VideoDecoder> decoder_;
    std::string url_;
    VideoLimits limits_;
    std::unique_ptr<VideoStream> stream_;
    VideoInfo info_;
    bool threaded_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    State state_ = State::Opening;
    std::string error_;
    bool looping_;
    bool ended_ = false;
    // The run asked for and the one being decoded.
    unsigned wantedRun_ = 0, run_ = 0;
    double seekTo_ = 0.0, seekBase_ = 0.0;
    double base_ = 0.0;     // running time of the decoded clip's start
    double dropTo_ = 0.0;   // units before this running time are dropped after a seek
    double position_ = 0.0; // where the player was last
    std::deque<VideoUnit> pictures_, sound_;
    std::thread thread_;
};

} // namespace engine
