#pragma once
// Voice over the room service. The voice client is a second connection that
// joins the voice room of the room client's current room (the server ties it
// to the room actor by a token); it listens to one interest group. A recorder
// takes 20 ms frames from its source, detects voice, codes them and sends
// them to its transmit group; the server forwards a frame to every listener
// of that group (group 0: every listener). Each remote attendee's frames are
// decoded into the speaker component registered for that actor, which feeds
// its sink (the attendee's audio source) and keeps a speaking flag.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/net/RoomCallbacks.h"
#include "engine/net/RoomClient.h"
#include "engine/net/VoiceCodec.h"
#include "engine/net/VoiceSource.h"

namespace engine {

class VoiceSpeaker;

// Decoded voice goes here: 48 kHz mono.
class IVoiceSink {
public:
    virtual ~IVoiceSink() = default;
    virtual void OnVoiceSamples(std::span<const int16_t> samples, int sampleRate) = 0;
};

// Keeps the most recent samples (up to a cap); a stand-in output and a test probe.
class BufferedVoiceSink final : public IVoiceSink {
public:
    explicit BufferedVoiceSink(size_t capacity = kVoiceSampleRate * 10) : capacity_(capacity) {}
    void OnVoiceSamples(std::span<const int16_t> samples, int sampleRate) override;
    const std::deque<int16_t>& samples() const { return samples_; }
    void Clear() { samples_.clear(); }

private:
    std::deque<int16_t> samples_;
    size_t capacity_;
};

class VoiceClient {
public:
    explicit VoiceClient(RoomClient& room);
    ~VoiceClient();
    VoiceClient(const VoiceClient&) = delete;
    VoiceClient& operator=(const VoiceClient&) = delete;

    // The application's voice client, beside RoomClient::Main, serviced each frame.
    static VoiceClient& Main();
    static bool IsAlive(const VoiceClient* client);

    // Default: the room client's factory, else ENet to the room settings' server.
    void SetTransportFactory(RoomClient::TransportFactory factory) { factory_ = std::move(factory); }

    // Joins the voice room of the room client's current room.
    bool ConnectAndJoin();
    void Disconnect();
    // 9 joined, 14 disconnected, the room client's numbers in between.
    ClientState state() const { return state_; }
    RoomClient& room() const { return room_; }

    // The group this client hears (its global interest group).
    void SetListenGroup(uint8_t group);
    uint8_t listenGroup() const { return listenGroup_; }

    void Service();
    // Sends one coded frame to a group; false when not joined.
    bool SendFrame(uint8_t group, std::vector<uint8_t> payload);

    void AddSpeaker(VoiceSpeaker* speaker);
    void RemoveSpeaker(VoiceSpeaker* speaker);

    struct Stats {
        uint64_t framesSent = 0;
        uint64_t framesReceived = 0;
        uint64_t framesUnrouted = 0; // no speaker for that actor
    };
    const Stats& stats() const { return stats_; }

private:
    void Handle(const net::TransportEvent& event);
    void Closed();

    RoomClient& room_;
    RoomClient::TransportFactory factory_;
    std::unique_ptr<net::ClientTransport> transport_;
    ClientState state_ = ClientState::Idle;
    uint8_t listenGroup_ = 1;
    uint16_t sequence_ = 0;
    std::vector<VoiceSpeaker*> speakers_;
    Stats stats_;
};

// The recorder: a transmit group, a transmit switch and a voice-detected flag.
class VoiceRecorder final : public Behaviour {
    VQ_TYPE(VoiceRecorder, Behaviour)

public:
    VoiceRecorder() = default;
    // A copy shares the source and starts with fresh codec state.
    VoiceRecorder(const VoiceRecorder& other);
    ~VoiceRecorder() override;

    uint8_t interestGroup = 1; // where it transmits
    bool transmitEnabled = true;
    // Frames below the level are not sent while detection is on.
    bool voiceDetection = true;
    float detectionThreshold = 0.01f; // RMS, fraction of full scale

    bool voiceDetected() const { return voiceDetected_; }
    bool isTransmitting() const { return transmitting_; }

    void SetSource(std::shared_ptr<VoiceSource> source) { source_ = std::move(source); }
    // What recorders without a source of their own take (this world's
    // microphone); none by default, which records nothing, as silence would.
    static void SetDefaultSource(std::shared_ptr<VoiceSource> source);
    static const std::shared_ptr<VoiceSource>& DefaultSource();
    // Default: VoiceClient::Main.
    void SetClient(VoiceClient* client) { client_ = client; }

    // Takes `seconds` of samples from the source and sends the whole frames.
    void Process(double seconds);
    void Update() override;

private:
    VoiceClient& client() const;
    std::shared_ptr<VoiceSource> source_;
    VoiceClient* client_ = nullptr;
    std::unique_ptr<VoiceEncoder> encoder_;
    std::vector<int16_t> pending_;
    double owed_ = 0; // fractional samples carried between calls
    bool voiceDetected_ = false;
    bool transmitting_ = false;
};

// The output of one remote attendee's voice, on that attendee's presence object.
class VoiceSpeaker final : public Behaviour {
    VQ_TYPE(VoiceSpeaker, Behaviour)

public:
    VoiceSpeaker() = default;
    VoiceSpeaker(const VoiceSpeaker& other);
    ~VoiceSpeaker() override;

    // Without a sink, the voice plays through the object's AudioSource.
    // The actor whose voice this plays: set, else the owner of the object's view.
    int actorNumber() const;
    void SetActor(int actor) { actor_ = actor; }
    void SetSink(std::shared_ptr<IVoiceSink> sink) { sink_ = std::move(sink); }
    IVoiceSink* sink() const { return sink_.get(); }
    void SetClient(VoiceClient* client);

    // True while frames keep arriving (within the last quarter second).
    bool isSpeaking() const { return speaking_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class VoiceClient;
    void Receive(uint16_t sequence, std::span<const uint8_t> payload);
    VoiceClient& client() const;

    int actor_ = 0;
    std::shared_ptr<IVoiceSink> sink_;
    std::shared_ptr<IVoiceSink> fallback_; // into the object's AudioSource
    VoiceClient* client_ = nullptr;
    VoiceClient* registeredWith_ = nullptr;
    std::unique_ptr<VoiceDecoder> decoder_;
    bool haveSequence_ = false;
    uint16_t lastSequence_ = 0;
    double lastFrameTime_ = -1;
    bool speaking_ = false;
};

} // namespace engine
