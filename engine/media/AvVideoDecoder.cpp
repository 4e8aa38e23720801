/*
 * Loads a whole clip into memory, then decodes it with FFmpeg into pictures and blocks of sound.
 * AvVideoDecoder::Open calls Fetch for the bytes and gives them to an AvStream, which lets FFmpeg
 * read them through Read and SeekIo. Next feeds packets to the decoders until Drain has put at
 * least one unit in ready_, then hands out the oldest. Seek empties that queue and resets the
 * decoders. Pictures come out as RGBA scaled to fit the limits, sound as 48 kHz float with one or
 * two channels.
 */
#include "engine/media/AvVideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>

namespace engine {

namespace {

constexpr int kSoundRate = 48000;

std::string AvError(int err) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, text, sizeof text);
    return text;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// FFmpeg polls this during network calls and gives up on the call when it returns non-zero, so
// setting the flag ends a download that is waiting for data.
int Interrupted(void* stop) { return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0; }

// The clip's bytes, from a file or a download, within the byte cap.
bool Fetch(std::string_view url, const VideoLimits& limits, const std::atomic<bool>& stop, std::vector<uint8_t>& out,
           std::string& error) {
    if (StartsWith(url, "http://") || StartsWith(url, "https://")) {
        AVIOInterruptCB interrupt{Interrupted, const_cast<std::atomic<bool>*>(&stop)};
        AVDictionary* options = nullptr;
        // Limits the protocols FFmpeg may use for this address, including any it is redirected to.
        av_dict_set(&options, "protocol_whitelist", "http,https,tcp,tls,crypto", 0);
        // The option is in microseconds, so 10 seconds becomes 10000000.
        av_dict_set_int(&options, "rw_timeout", static_cast<int64_t>(limits.timeoutSeconds) * 1000000, 0);
        AVIOContext* io = nullptr;
        // FFmpeg needs a null-terminated string, which a string_view does not promise.
        const std::string address(url);
        int err = avio_open2(&io, address.c_str(), AVIO_FLAG_READ, &interrupt, &options);
        // The dictionary has to be freed whether or not the open worked; avio_open2 leaves the
        // options it did not use in it.
        av_dict_free(&options);
        if (err < 0) {
            error = AvError(err);
            return false;
        }
        std::vector<uint8_t> chunk(64 * 1024);
        while (true) {
            int n = avio_read(io, chunk.data(), static_cast<int>(chunk.size()));
            if (n == AVERROR_EOF || n == 0) break;
            if (n < 0) {
                error = stop ? "stopped" : AvError(n);
                avio_closep(&io);
                return false;
            }
            // Checked before the bytes are added, so out stays within the cap even when the server
            // announces no length. The connection is closed on each way out of this loop.
            if (out.size() + static_cast<size_t>(n) > limits.maxBytes) {
                error = "reply too large";
                avio_closep(&io);
                return false;
            }
            out.insert(out.end(), chunk.begin(), chunk.begin() + n);
        }
        avio_closep(&io);
        return true;
    }
    // Drops the 7 characters of the file prefix; a plain path passes unchanged. An address with
    // some other scheme still contains its separator and is refused below.
    std::string path(StartsWith(url, "file://") ? url.substr(7) : url);
    if (path.find("://") != std::string::npos) {
        error = "unsupported address";
        return false;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open file";
        return false;
    }
    // The file was opened at its end, so the position is its size and the cap is checked before
    // memory is reserved.
    const auto size = static_cast<size_t>(in.tellg());
    if (size > limits.maxBytes) {
        error = "file too large";
        return false;
    }
    out.resize(size);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    if (!in) {
        error = "cannot read file";
        return false;
    }
    return true;
}

class AvStream final : public VideoStream {
public:
    // Also cleans up after an Open that failed halfway: members not yet set are null, which these
    // calls accept. The format context goes before io_, since it reads through io_ and does not
    // free a custom one. The buffer is taken from io_ because FFmpeg may have replaced the one
    // given to it.
    ~AvStream() override {
        sws_freeContext(scaler_);
        swr_free(&resampler_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&video_);
        avcodec_free_context(&audio_);
        if (format_) avformat_close_input(&format_);
        if (io_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
    }

    bool Open(std::vector<uint8_t> bytes, const VideoLimits& limits, std::string& error);
    const VideoInfo& info() const override { return info_; }
    bool Next(VideoUnit& unit, std::string& error) override;
    bool Seek(double seconds, std::string& error) override;

private:
    static int Read(void* self, uint8_t* buf, int size) {
        auto* s = static_cast<AvStream*>(self);
        size_t left = s->bytes_.size() - s->pos_;
        // The end has to be reported as AVERROR_EOF; FFmpeg does not take 0 bytes as the end of a
        // stream.
        if (left == 0) return AVERROR_EOF;
        size_t n = std::min(left, static_cast<size_t>(size));
        std::memcpy(buf, s->bytes_.data() + s->pos_, n);
        s->pos_ += n;
        return static_cast<int>(n);
    }
    static int64_t SeekIo(void* self, int64_t offset, int whence) {
        auto* s = static_cast<AvStream*>(self);
        const auto size = static_cast<int64_t>(s->bytes_.size());
        // This is a question about the size, not a move, so pos_ stays where it is.
        if (whence & AVSEEK_SIZE) return size;
        // The mask removes FFmpeg's extra flag bits and leaves the plain origin. In a 1000-byte
        // clip, offset −100 from the end gives 900.
        int64_t base = (whence & 3) == SEEK_CUR ? static_cast<int64_t>(s->pos_) : (whence & 3) == SEEK_END ? size : 0;
        int64_t to = base + offset;
        // Landing exactly on the end is allowed; the next Read then reports the end.
        if (to < 0 || to > size) return -1;
        s->pos_ = static_cast<size_t>(to);
        return to;
    }
    bool OpenCodec(int index, AVCodecContext*& context, std::string& error);
    void Drain(AVCodecContext* codec, int index);
    // Counts from the stream's own start: with a time base of 1/90000, a stamp of 180000 and a
    // start of 90000 give 1 second. A frame without a stamp gets 0.
    double Seconds(int64_t pts, int index) const {
        if (pts == AV_NOPTS_VALUE) return 0.0;
        const AVStream* s = format_->streams[index];
        int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        return static_cast<double>(pts - start) * av_q2d(s->time_base);
    }

    // FFmpeg reads from this for the stream's whole life, so it must not be changed after Open.
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext *video_ = nullptr, *audio_ = nullptr;
    int videoIndex_ = -1, audioIndex_ = -1;
    SwsContext* scaler_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    bool flushed_ = false;
    std::deque<VideoUnit> ready_;
    VideoInfo info_;
};

// The context parameter is a reference to a member, so a context that fails to open is still freed
// by the destructor.
bool AvStream::OpenCodec(int index, AVCodecContext*& context, std::string& error) {
    const AVCodecParameters* par = format_->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) {
        error = std::string("no decoder for ") + avcodec_get_name(par->codec_id);
        return false;
    }
    context = avcodec_alloc_context3(codec);
    int err = avcodec_parameters_to_context(context, par);
    if (err >= 0) err = avcodec_open2(context, codec, nullptr);
    if (err < 0) {
        error = AvError(err);
        return false;
    }
    return true;
}

bool AvStream::Open(std::vector<uint8_t> bytes, const VideoLimits& limits, std::string& error) {
    // Must come first, because opening the format below already calls Read. FFmpeg is also given
    // the address of this object, so it must not be moved afterwards.
    bytes_ = std::move(bytes);
    constexpr int kIoBuffer = 64 * 1024;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBuffer));
    io_ = avio_alloc_context(buffer, kIoBuffer, 0, this, Read, nullptr, SeekIo);
    format_ = avformat_alloc_context();
    format_->pb = io_;
    // Tells FFmpeg that the caller owns pb, which is why the destructor frees io_ itself.
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (int err = avformat_open_input(&format_, nullptr, nullptr, nullptr); err < 0) {
        format_ = nullptr; // freed by the failed open
        error = "not a video (" + AvError(err) + ")";
        return false;
    }
    if (int err = avformat_find_stream_info(format_, nullptr); err < 0) {
        error = AvError(err);
        return false;
    }
    // A negative index means there is no such stream. Either kind alone is enough, but a stream
    // that is found and cannot be decoded fails the whole open.
    videoIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audioIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (videoIndex_ < 0 && audioIndex_ < 0) {
        error = "no picture or sound in the clip";
        return false;
    }
    if (videoIndex_ >= 0 && !OpenCodec(videoIndex_, video_, error)) return false;
    if (audioIndex_ >= 0 && !OpenCodec(audioIndex_, audio_, error)) return false;

    // The container's duration is in AV_TIME_BASE units, so 12500000 is 12.5 seconds. Where it is
    // missing, the video stream's own duration is tried next.
    if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
        info_.length = static_cast<double>(format_->duration) / AV_TIME_BASE;
    if (video_) {
        AVStream* s = format_->streams[videoIndex_];
        AVRational rate = av_guess_frame_rate(format_, s, nullptr);
        if (rate.num > 0 && rate.den > 0) info_.frameRate = av_q2d(rate);
        if (!(info_.length > 0.0) && s->duration != AV_NOPTS_VALUE)
            info_.length = static_cast<double>(s->duration) * av_q2d(s->time_base);
        int w = video_->width, h = video_->height;
        if (w <= 0 || h <= 0) {
            error = "the pictures have no size";
            return false;
        }
        // One factor for both sides keeps the shape, and the 1.0 stops small pictures from being
        // enlarged. With limits of 1280 × 720, 1920 × 1080 gets 2/3 and becomes 1280 × 720.
        const double fit =
            std::min({1.0, static_cast<double>(limits.maxWidth) / w, static_cast<double>(limits.maxHeight) / h});
        // The minimum of 1 matters for thin pictures: 4000 × 1 at a factor of 0.25 would otherwise
        // round to a height of 0.
        info_.width = std::max(1, static_cast<int>(std::lround(w * fit)));
        info_.height = std::max(1, static_cast<int>(std::lround(h * fit)));
        scaler_ = sws_getContext(w, h, video_->pix_fmt, info_.width, info_.height, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                 nullptr, nullptr, nullptr);
        if (!scaler_) {
            error = "cannot convert the pictures";
            return false;
        }
    }
    info_.audioTracks = audio_ ? 1 : 0;
    if (audio_) {
        AVChannelLayout out;
        // Mono stays mono and anything wider becomes stereo, so six channels are mixed down to
        // two.
        av_channel_layout_default(&out, std::min(2, std::max(1, audio_->ch_layout.nb_channels)));
        info_.audioChannels = out.nb_channels;
        info_.audioSampleRate = kSoundRate;
        if (swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_FLT, kSoundRate, &audio_->ch_layout,
                                audio_->sample_fmt, audio_->sample_rate, 0, nullptr) < 0 ||
            swr_init(resampler_) < 0) {
            error = "cannot convert the sound";
            return false;
        }
    }
    // Written as not greater than zero so that NaN is refused as well. This comes after both
    // streams are set up because the length may come from the video stream.
    if (!(info_.length > 0.0) || !std::isfinite(info_.length)) {
        error = "clip has no length";
        return false;
    }
    if (info_.length > limits.maxSeconds) {
        error = "clip longer than " + std::to_string(static_cast<long long>(limits.maxSeconds)) + " s";
        return false;
    }
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    return true;
}

// Takes out whatever the decoder has finished. One packet may yield no frames or several, so it
// runs until the decoder wants more input, is at its end or fails. Units are queued in the order
// they were decoded.
void AvStream::Drain(AVCodecContext* codec, int index) {
    while (avcodec_receive_frame(codec, frame_) >= 0) {
        VideoUnit unit;
        unit.time = Seconds(frame_->best_effort_timestamp, index);
        if (codec == video_) {
            unit.kind = VideoUnit::Kind::Picture;
            unit.width = info_.width;
            unit.height = info_.height;
            unit.pixels.resize(static_cast<size_t>(unit.width) * static_cast<size_t>(unit.height));
            // Rows bottom to top: write from the last row up.
            uint8_t* dst[1] = {
                reinterpret_cast<uint8_t*>(unit.pixels.data() + static_cast<size_t>(unit.height - 1) * unit.width)};
            // A negative stride makes each row land before the previous one. For a 4 × 3 picture,
            // writing starts at pixel 8 and steps back 16 bytes a row.
            int stride[1] = {-unit.width * 4};
            sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, dst, stride);
        } else {
            unit.kind = VideoUnit::Kind::Sound;
            // An upper bound that counts samples still held in the resampler. The buffer is cut to
            // the real count after the conversion: 1024 frames at 44100 Hz come to about 1115 at
            // 48000.
            int most = swr_get_out_samples(resampler_, frame_->nb_samples);
            unit.samples.resize(static_cast<size_t>(std::max(0, most)) * info_.audioChannels);
            auto* out = reinterpret_cast<uint8_t*>(unit.samples.data());
            int got = swr_convert(resampler_, &out, most, const_cast<const uint8_t**>(frame_->extended_data),
                                  frame_->nb_samples);
            // Zero means the resampler kept the input for later and a negative value means it
            // failed; either way no empty unit is queued.
            if (got <= 0) {
                av_frame_unref(frame_);
                continue;
            }
            unit.samples.resize(static_cast<size_t>(got) * info_.audioChannels);
        }
        av_frame_unref(frame_);
        ready_.push_back(std::move(unit));
    }
}

// Returns false both at the end of the clip and on failure, and sets error only on failure. The
// caller should pass an empty error to tell the two apart.
bool AvStream::Next(VideoUnit& unit, std::string& error) {
    while (ready_.empty()) {
        if (flushed_) return false;
        int err = av_read_frame(format_, packet_);
        if (err == AVERROR_EOF) {
            // What the decoders still hold.
            for (auto [codec, index] : {std::pair{video_, videoIndex_}, {audio_, audioIndex_}})
                if (codec) {
                    // A null packet asks the decoder for the frames it held back. After that it
                    // takes no more packets until it is flushed, which Seek does.
                    avcodec_send_packet(codec, nullptr);
                    Drain(codec, index);
                }
            // The next round then returns either the units just drained or, if there were none,
            // the end.
            flushed_ = true;
            continue;
        }
        if (err < 0) {
            error = AvError(err);
            return false;
        }
        // Packets of other streams, such as subtitles or a second sound track, get no codec and
        // are dropped.
        AVCodecContext* codec = packet_->stream_index == videoIndex_   ? video_
                                : packet_->stream_index == audioIndex_ ? audio_
                                                                       : nullptr;
        if (codec) {
            // A broken packet is skipped; the decoder picks up at the next key picture.
            if (avcodec_send_packet(codec, packet_) >= 0) Drain(codec, packet_->stream_index);
        }
        // Releases the packet's data before packet_ is used again for the next read.
        av_packet_unref(packet_);
    }
    unit = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

// Goes to a key picture at or before the time asked for, so the first units may be earlier than
// that and the caller has to skip them. Queued units are gone even when the seek fails.
bool AvStream::Seek(double seconds, std::string& error) {
    ready_.clear();
    flushed_ = false;
    // Without a stream index the time is in AV_TIME_BASE units: 2.5 seconds becomes 2500000.
    // Negative times count as 0.
    const auto ts = static_cast<int64_t>(std::max(0.0, seconds) * AV_TIME_BASE);
    if (int err = av_seek_frame(format_, -1, ts, AVSEEK_FLAG_BACKWARD); err < 0) {
        error = AvError(err);
        return false;
    }
    // Drops frames and references from the old position, and lets a decoder that had reached the
    // end take packets again.
    if (video_) avcodec_flush_buffers(video_);
    if (audio_) avcodec_flush_buffers(audio_);
    if (resampler_) swr_init(resampler_); // forgets what it held
    return true;
}

} // namespace

// The stop flag is used only while fetching, and the stream does not keep it. Once this returns,
// Next and Seek work from memory alone.
std::unique_ptr<VideoStream> AvVideoDecoder::Open(std::string_view url, const VideoLimits& limits,
                                                  const std::atomic<bool>& stop, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!Fetch(url, limits, stop, bytes, error)) return nullptr;
    auto stream = std::make_unique<AvStream>();
    // On failure the stream is destroyed here, and its destructor releases whatever had been set
    // up.
    if (!stream->Open(std::move(bytes), limits, error)) return nullptr;
    return stream;
}

} // namespace engine
