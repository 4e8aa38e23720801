// Writes the sample site's booth clip: a few seconds of a picture whose colour
// runs from red to blue with a white bar sweeping across, over a 440 Hz tone,
// encoded with libavcodec's own MPEG-4 and AAC encoders into an MP4 whose index
// comes first (so it plays while it downloads).
//
//   make_sample_clip <out.mp4> [seconds]
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The rate divides evenly by the frame rate: 48000 / 25 = 1920 samples of sound per picture.
constexpr int kWidth = 320, kHeight = 180, kFps = 25, kRate = 48000;

// FFmpeg calls report failure as a negative code; zero and positive results count as success.
bool Check(int err, const char* what) {
    if (err >= 0) return true;
    char text[256];
    av_strerror(err, text, sizeof text);
    std::fprintf(stderr, "make_sample_clip: %s: %s\n", what, text);
    return false;
}

// Hands one frame to the encoder and writes out whatever packets are ready, which may be none, as
// encoders can hold frames back. A null frame starts the flush, after which the encoder accepts no
// more frames.
bool Drain(AVCodecContext* codec, AVStream* stream, AVFormatContext* out, AVFrame* frame) {
    if (!Check(avcodec_send_frame(codec, frame), "encode")) return false;
    AVPacket* packet = av_packet_alloc();
    int err;
    while ((err = avcodec_receive_packet(codec, packet)) >= 0) {
        // The encoder counts in its own time base, while the muxer may have picked another for the
        // stream when the header was written. With a stream base of 1/12800, picture 25 at 1/25
        // becomes 12800; both mean one second.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The interleaving writer takes over the packet's data and leaves the packet blank, so the
        // same one can be received into again.
        if (!Check(av_interleaved_write_frame(out, packet), "write")) {
            av_packet_free(&packet);
            return false;
        }
    }
    av_packet_free(&packet);
    // EAGAIN means the encoder wants another frame and EOF that the flush is complete; another
    // code is a real encoding error.
    return err == AVERROR(EAGAIN) || err == AVERROR_EOF;
}

// Red (0, 0.5 s) to blue at the end; Y'CbCr by BT.601.
void Paint(AVFrame* f, int index, int frames) {
    const double t = static_cast<double>(index) / (frames - 1);
    const double r = 0.9 * (1 - t), g = 0.15, b = 0.9 * t;
    // The bar's left edge stops 16 pixels short of the width: at t = 1 it is 304, so the bar
    // covers columns 304 to 319.
    const int bar = static_cast<int>(t * (kWidth - 16));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool white = x >= bar && x < bar + 16;
            const double rr = white ? 1 : r, gg = white ? 1 : g, bb = white ? 1 : b;
            // Luma uses the limited range, 16 for black to 235 for white. The first picture's red
            // (0.9, 0.15, 0) gives 16 + 219 * 0.357, stored as 94.
            f->data[0][y * f->linesize[0] + x] =
                static_cast<uint8_t>(16 + 219 * (0.299 * rr + 0.587 * gg + 0.114 * bb));
        }
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            // YUV420P keeps one chroma sample per 2x2 block of pixels, so x is doubled to compare
            // it with the bar's full-size position.
            const bool white = 2 * x >= bar && 2 * x < bar + 16;
            const double rr = white ? 1 : r, gg = white ? 1 : g, bb = white ? 1 : b;
            // The weights in each chroma formula sum to zero, so a colourless pixel gets no offset
            // from the midpoint of 128.
            f->data[1][y * f->linesize[1] + x] =
                static_cast<uint8_t>(128 + 224 * (-0.169 * rr - 0.331 * gg + 0.5 * bb));
            f->data[2][y * f->linesize[2] + x] = static_cast<uint8_t>(128 + 224 * (0.5 * rr - 0.419 * gg - 0.081 * bb));
        }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_sample_clip <out.mp4> [seconds]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 4.0;
    // Text that is not a number becomes 0 in atof and is refused here; the negated test also
    // refuses NaN.
    if (!(seconds > 0 && seconds <= 60)) {
        std::fprintf(stderr, "make_sample_clip: seconds must be in (0, 60]\n");
        return 2;
    }
    AVFormatContext* out = nullptr;
    if (!Check(avformat_alloc_output_context2(&out, nullptr, "mp4", argv[1]), "output")) return 1;

    const AVCodec* vcodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!vcodec || !acodec) {
        std::fprintf(stderr, "make_sample_clip: no MPEG-4 or AAC encoder\n");
        return 1;
    }
    AVStream* vs = avformat_new_stream(out, nullptr);
    AVCodecContext* v = avcodec_alloc_context3(vcodec);
    v->width = kWidth;
    v->height = kHeight;
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->time_base = {1, kFps};
    v->framerate = {kFps, 1};
    v->gop_size = kFps;
    v->bit_rate = 300000;
    // MP4 keeps the codec setup in its header instead of in the packets. The flag has to be set
    // before the encoder opens, since opening produces that setup data, which is then copied to
    // the stream.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!Check(avcodec_open2(v, vcodec, nullptr), "video encoder")) return 1;
    avcodec_parameters_from_context(vs->codecpar, v);
    vs->time_base = v->time_base;

    AVStream* as = avformat_new_stream(out, nullptr);
    AVCodecContext* a = avcodec_alloc_context3(acodec);
    a->sample_fmt = AV_SAMPLE_FMT_FLTP;
    a->sample_rate = kRate;
    av_channel_layout_default(&a->ch_layout, 1);
    a->bit_rate = 64000;
    a->time_base = {1, kRate};
    if (out->oformat->flags & AVFMT_GLOBALHEADER) a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!Check(avcodec_open2(a, acodec, nullptr), "audio encoder")) return 1;
    avcodec_parameters_from_context(as->codecpar, a);
    as->time_base = a->time_base;

    if (!Check(avio_open(&out->pb, argv[1], AVIO_FLAG_WRITE), "open")) return 1;
    AVDictionary* options = nullptr;
    // The index is only known at the end, so faststart makes the trailer step rewrite the file
    // with it in front.
    av_dict_set(&options, "movflags", "faststart", 0);
    if (!Check(avformat_write_header(out, &options), "header")) return 1;
    av_dict_free(&options);

    // Rounded to the nearest picture: 4 s gives 100, and 0.5 s gives 13 from 12.5.
    const int frames = static_cast<int>(std::lround(seconds * kFps));
    AVFrame* picture = av_frame_alloc();
    picture->format = v->pix_fmt;
    picture->width = kWidth;
    picture->height = kHeight;
    av_frame_get_buffer(picture, 0);
    AVFrame* sound = av_frame_alloc();
    sound->format = a->sample_fmt;
    sound->sample_rate = kRate;
    av_channel_layout_copy(&sound->ch_layout, &a->ch_layout);
    // The encoder sets its frame size when it opens, and the buffer allocation below needs this
    // count.
    sound->nb_samples = a->frame_size;
    av_frame_get_buffer(sound, 0);

    const long long totalSamples = static_cast<long long>(seconds * kRate);
    long long sample = 0;
    for (int i = 0; i < frames; ++i) {
        // The encoder may still refer to the previous picture's buffer; this gives the frame a
        // buffer of its own before it is painted over.
        av_frame_make_writable(picture);
        Paint(picture, i, frames);
        picture->pts = i;
        if (!Drain(v, vs, out, picture)) return 1;
        // Sound up to the end of this picture.
        const long long until = std::min(totalSamples, static_cast<long long>((i + 1)) * kRate / kFps);
        // Whole sound frames only, so the remainder waits for a later picture. With 1024 samples
        // per frame, picture 0 (up to 1920) gets one and picture 1 (up to 3840) two. The last
        // picture also takes the rest: for 4 s, the 188th frame starts at 191488 and holds 512
        // samples of tone, then silence.
        while (sample + a->frame_size <= until || (i == frames - 1 && sample < totalSamples)) {
            av_frame_make_writable(sound);
            auto* s = reinterpret_cast<float*>(sound->data[0]);
            for (int k = 0; k < a->frame_size; ++k)
                s[k] = sample + k < totalSamples
                           ? 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * (sample + k) / kRate))
                           : 0.0f;
            sound->pts = sample;
            if (!Drain(a, as, out, sound)) return 1;
            sample += a->frame_size;
        }
    }
    // Both encoders must give up their held packets before the trailer closes the file.
    if (!Drain(v, vs, out, nullptr) || !Drain(a, as, out, nullptr)) return 1;
    if (!Check(av_write_trailer(out), "trailer")) return 1;
    av_frame_free(&picture);
    av_frame_free(&sound);
    avcodec_free_context(&v);
    avcodec_free_context(&a);
    avio_closep(&out->pb);
    avformat_free_context(out);
    std::printf("%s: %d frames, %.2f s\n", argv[1], frames, seconds);
    return 0;
}
