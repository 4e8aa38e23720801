/*
 * Carries voice both ways between local samples and the server, over a transport separate from the
 * room client's. Outgoing, a recorder gathers the samples owed for elapsed time, cuts them into
 * frames, codes them and hands them to SendFrame. Incoming, Service polls the transport, and
 * Handle steps through the join handshake and routes voice to the speakers whose actor matches.
 * Clients and speakers hold raw pointers to each other, so a registry of live clients is consulted
 * before a stored client pointer is used. Nothing moves past Connecting unless Service keeps being
 * called.
 */
#include "engine/net/VoiceClient.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/VoiceOutput.h"

namespace engine {

using namespace net;

namespace {

// Never destroyed: client objects held in statics may outlive it at exit.
std::set<const VoiceClient*>& LiveVoiceClients() {
    static auto* live = new std::set<const VoiceClient*>;
    return *live;
}

// Empty until Main() fills it and again after a world reset, so callers must test it before use.
std::unique_ptr<VoiceClient>& MainVoiceSlot() {
    static std::unique_ptr<VoiceClient> main;
    return main;
}

// At 20 ms a frame this spans about twelve frames, so a few lost ones do not make the speaking
// flag flicker.
constexpr double kSpeakingHoldSeconds = 0.25;

} // namespace

VQ_DEFINE_TYPE(VoiceRecorder)
VQ_DEFINE_TYPE(VoiceSpeaker)

void BufferedVoiceSink::OnVoiceSamples(std::span<const int16_t> samples, int) {
    // The oldest samples go first once the cap is passed; a batch larger than the cap leaves only
    // its own tail.
    samples_.insert(samples_.end(), samples.begin(), samples.end());
    while (samples_.size() > capacity_) samples_.pop_front();
}

// ---- client ----

VoiceClient::VoiceClient(RoomClient& room) : room_(room) { LiveVoiceClients().insert(this); }

// Clearing registeredWith_ keeps a speaker that outlives this client from calling back into it
// when disabled or destroyed.
VoiceClient::~VoiceClient() {
    LiveVoiceClients().erase(this);
    for (VoiceSpeaker* s : speakers_) s->registeredWith_ = nullptr;
    transport_.reset();
}

// Compares the address only and never dereferences it, so a pointer to a destroyed client may be
// passed in.
bool VoiceClient::IsAlive(const VoiceClient* client) { return client && LiveVoiceClients().count(client) > 0; }

// Creates the client on first use and again on the first call after a world reset has emptied the
// slot. The reset hook is added once per process. The frame hook looks the slot up on each run
// instead of capturing the client, so it cannot reach one that was destroyed.
VoiceClient& VoiceClient::Main() {
    static bool resetHookAdded = false;
    if (!resetHookAdded) {
        resetHookAdded = true;
        World::AddResetHook([] { MainVoiceSlot().reset(); });
    }
    auto& slot = MainVoiceSlot();
    if (!slot) {
        RoomClient& room = RoomClient::Main();
        slot = std::make_unique<VoiceClient>(room);
        Application::AddHook(
            FramePhase::PreFrame,
            [] {
                if (auto& main = MainVoiceSlot()) main->Service();
            },
            -99);
    }
    return *slot;
}

// True means only that connecting has begun; the join itself follows in Handle once Service sees
// the Connected event. The room client must be in a room and hold a nonzero voice token, which is
// what JoinVoice presents. A factory set here wins over the room client's, and ENet is the last
// resort.
bool VoiceClient::ConnectAndJoin() {
    if (state_ != ClientState::Idle && state_ != ClientState::Disconnected) {
        Debug::LogWarning(std::string("Voice: connect while ") + ClientStateName(state_) + "; ignored");
        return false;
    }
    if (!room_.InRoom() || room_.voiceToken() == 0) {
        Debug::LogWarning("Voice: the room client is not in a room; nothing to join");
        return false;
    }
    const NetworkSettings& s = room_.settings();
    if (factory_)
        transport_ = factory_(s);
    else if (room_.transportFactory())
        transport_ = room_.transportFactory()(s);
    else
        transport_ = CreateEnetClient(s.serverAddress, s.port);
    if (!transport_ || !transport_->Connect()) {
        transport_.reset();
        state_ = ClientState::Disconnected;
        Debug::LogWarning("Voice: could not connect");
        return false;
    }
    state_ = ClientState::Connecting;
    return true;
}

// Flushes first so that messages already queued go out ahead of the disconnect. The transport is
// kept, because its Disconnected event must still come through Service before Closed can release
// it.
void VoiceClient::Disconnect() {
    if (!transport_ || state_ == ClientState::Disconnecting) return;
    transport_->Flush();
    transport_->Disconnect();
    state_ = ClientState::Disconnecting;
}

void VoiceClient::Closed() {
    transport_.reset();
    state_ = ClientState::Disconnected;
}

// Before the join completes the group is only remembered; Handle sends the stored value when
// VoiceJoined arrives.
void VoiceClient::SetListenGroup(uint8_t group) {
    listenGroup_ = group;
    if (state_ == ClientState::Joined && transport_) transport_->Send(Channel::Reliable, Encode(VoiceListen{group}));
}

bool VoiceClient::SendFrame(uint8_t group, std::vector<uint8_t> payload) {
    if (state_ != ClientState::Joined || !transport_ || payload.size() > kMaxVoicePayload) return false;
    // The number advances only for frames actually handed to the transport, so a refused frame
    // leaves no gap for listeners to conceal. It wraps from 65535 to 0, which the signed
    // difference in VoiceSpeaker::Receive allows for.
    transport_->Send(Channel::Unreliable, Encode(VoiceSend{group, ++sequence_, std::move(payload)}));
    ++stats_.framesSent;
    return true;
}

void VoiceClient::AddSpeaker(VoiceSpeaker* speaker) {
    if (std::find(speakers_.begin(), speakers_.end(), speaker) == speakers_.end()) speakers_.push_back(speaker);
}

void VoiceClient::RemoveSpeaker(VoiceSpeaker* speaker) {
    speakers_.erase(std::remove(speakers_.begin(), speakers_.end(), speaker), speakers_.end());
}

void VoiceClient::Service() {
    if (!transport_) return;
    ClientTransport* current = transport_.get();
    std::vector<TransportEvent> events;
    current->Poll(events);
    for (auto& e : events) {
        Handle(e);
        // A Disconnected event makes Handle destroy the transport. The remaining events belong to
        // that dead connection, and the Flush below would go through a null pointer.
        if (transport_.get() != current) return;
    }
    // Voice goes out every frame: a 20 ms frame cannot wait for the send tick.
    transport_->Flush();
}

// Each handshake message is accepted only in the state that expects it: Connected in Connecting,
// VoiceJoined in Joining, voice data in Joined. One that comes at another time is ignored.
void VoiceClient::Handle(const TransportEvent& e) {
    switch (e.kind) {
    case TransportEvent::Kind::Connected:
        if (state_ != ClientState::Connecting) return;
        transport_->Send(Channel::Reliable, Encode(Hello{kProtocolVersion, room_.settings().gameVersion}));
        transport_->Send(Channel::Reliable, Encode(JoinVoice{room_.voiceToken()}));
        transport_->Flush();
        state_ = ClientState::Joining;
        return;
    case TransportEvent::Kind::Disconnected:
        Closed();
        return;
    case TransportEvent::Kind::Received:
        break;
    }
    auto message = DecodeServerMessage(e.data);
    if (!message) {
        Debug::LogWarning("Voice: bad frame from the server");
        return;
    }
    if (std::holds_alternative<VoiceJoined>(*message)) {
        if (state_ != ClientState::Joining) return;
        state_ = ClientState::Joined;
        transport_->Send(Channel::Reliable, Encode(VoiceListen{listenGroup_}));
        transport_->Flush();
    } else if (auto* refused = std::get_if<Refused>(&*message)) {
        Debug::LogWarning("Voice: the server refused: " + refused->reason);
        transport_->Disconnect();
    } else if (auto* data = std::get_if<VoiceData>(&*message)) {
        if (state_ != ClientState::Joined) return;
        // Sent before the server had this client's group (at join, or just
        // after a change): another group's voice is not for this listener.
        if (data->group != 0 && data->group != listenGroup_) return;
        ++stats_.framesReceived;
        bool routed = false;
        // Receive hands samples to a sink, whose code may add or remove speakers. Iterating a copy
        // keeps the loop valid, and the lookup in the live list skips a speaker removed meanwhile
        // before its pointer is touched. Several speakers may match one actor, and each gets the
        // frame.
        auto speakers = speakers_;
        for (VoiceSpeaker* s : speakers)
            if (std::find(speakers_.begin(), speakers_.end(), s) != speakers_.end() &&
                s->actorNumber() == data->speaker) {
                s->Receive(data->sequence, data->payload);
                routed = true;
            }
        if (!routed) ++stats_.framesUnrouted;
    }
}

// ---- recorder ----

VoiceRecorder::VoiceRecorder(const VoiceRecorder& other)
    : Behaviour(other), interestGroup(other.interestGroup), transmitEnabled(other.transmitEnabled),
      voiceDetection(other.voiceDetection), detectionThreshold(other.detectionThreshold), source_(other.source_),
      client_(other.client_) {}

VoiceRecorder::~VoiceRecorder() = default;

// Falls back to the main client when none was set or the one set has been destroyed; this may
// create the main client.
VoiceClient& VoiceRecorder::client() const {
    return client_ && VoiceClient::IsAlive(client_) ? *client_ : VoiceClient::Main();
}

void VoiceRecorder::Update() { Process(Time::unscaledDeltaTime()); }

namespace {
struct Microphone {
    std::shared_ptr<VoiceSource> source;
};
} // namespace

void VoiceRecorder::SetDefaultSource(std::shared_ptr<VoiceSource> source) {
    PerWorld<Microphone>().source = std::move(source);
}

const std::shared_ptr<VoiceSource>& VoiceRecorder::DefaultSource() { return PerWorld<Microphone>().source; }

// Turns elapsed time into samples, carrying the fraction in owed_ and the incomplete frame in
// pending_. At 1/60 s a call asks for 800 samples: the first leaves 800 pending, the second
// reaches 1600, handles one frame of 960 and keeps 640. Time beyond the one-second cap is dropped,
// since owed_ was already reduced by the full count.
void VoiceRecorder::Process(double seconds) {
    VoiceSource* source = source_ ? source_.get() : DefaultSource().get();
    if (!source || seconds <= 0) return;
    owed_ += seconds * kVoiceSampleRate;
    auto count = static_cast<size_t>(owed_);
    owed_ -= static_cast<double>(count);
    // A long stall sends at most a second of audio.
    count = std::min<size_t>(count, kVoiceSampleRate);
    size_t start = pending_.size();
    pending_.resize(start + count);
    size_t got = source->Read(std::span<int16_t>(pending_.data() + start, count));
    // The source may return fewer samples than asked; the unfilled tail must not be coded as
    // sound.
    pending_.resize(start + got);

    transmitting_ = false;
    while (pending_.size() >= static_cast<size_t>(kVoiceFrameSamples)) {
        std::span<const int16_t> frame(pending_.data(), kVoiceFrameSamples);
        double sum = 0;
        for (int16_t s : frame) sum += static_cast<double>(s) * s;
        // Level as a fraction of full scale: with the default threshold of 0.01, a steady
        // amplitude of 328 (0.01001) counts as voice and 327 (0.00998) does not.
        double rms = std::sqrt(sum / kVoiceFrameSamples) / 32768.0;
        voiceDetected_ = rms >= detectionThreshold;
        // The detection flag above is updated even with transmission off. A frame that is not
        // sent, for whatever reason, is still erased below, so old speech is not sent late after
        // joining.
        if (transmitEnabled && (voiceDetected_ || !voiceDetection)) {
            VoiceClient& c = client();
            if (c.state() == ClientState::Joined) {
                if (!encoder_) encoder_ = std::make_unique<VoiceEncoder>();
                // SendFrame stands first in the ||, so a frame sent earlier in this call does not
                // short-circuit the next one.
                if (auto coded = encoder_->Encode(frame))
                    transmitting_ = c.SendFrame(interestGroup, std::move(*coded)) || transmitting_;
            }
        }
        pending_.erase(pending_.begin(), pending_.begin() + kVoiceFrameSamples);
    }
}

// ---- speaker ----

VoiceSpeaker::VoiceSpeaker(const VoiceSpeaker& other)
    : Behaviour(other), actor_(other.actor_), sink_(other.sink_), client_(other.client_) {}

VoiceSpeaker::~VoiceSpeaker() {
    if (registeredWith_ && VoiceClient::IsAlive(registeredWith_)) registeredWith_->RemoveSpeaker(this);
}

int VoiceSpeaker::actorNumber() const {
    if (actor_ != 0) return actor_;
    NetworkView* view = NetworkView::Get(this);
    return view ? view->ownerActorNr() : 0;
}

VoiceClient& VoiceSpeaker::client() const {
    return client_ && VoiceClient::IsAlive(client_) ? *client_ : VoiceClient::Main();
}

// Registration moves by way of OnDisable and OnEnable, so the old client forgets this speaker
// before the new one learns of it. A speaker that is not registered just stores the pointer for
// its next OnEnable.
void VoiceSpeaker::SetClient(VoiceClient* client) {
    bool active = registeredWith_ != nullptr;
    if (active) OnDisable();
    client_ = client;
    if (active) OnEnable();
}

// registeredWith_ keeps the client actually used, because client() may resolve to a different one
// by the time of OnDisable.
void VoiceSpeaker::OnEnable() {
    VoiceClient& c = client();
    c.AddSpeaker(this);
    registeredWith_ = &c;
}

void VoiceSpeaker::OnDisable() {
    if (registeredWith_ && VoiceClient::IsAlive(registeredWith_)) registeredWith_->RemoveSpeaker(this);
    registeredWith_ = nullptr;
    speaking_ = false;
}

void VoiceSpeaker::Update() {
    if (speaking_ && Time::unscaledTime() - lastFrameTime_ > kSpeakingHoldSeconds) speaking_ = false;
}

void VoiceSpeaker::Receive(uint16_t sequence, std::span<const uint8_t> payload) {
    IVoiceSink* out = sink_.get();
    if (!out) {
        AudioSource* source = GetComponent<AudioSource>();
        // The cast holds because fallback_ is only ever assigned an AudioSourceVoiceSink. It is
        // rebuilt when the object's AudioSource has changed.
        auto* current = static_cast<AudioSourceVoiceSink*>(fallback_.get());
        if (source && (!current || current->source() != source))
            fallback_ = std::make_shared<AudioSourceVoiceSink>(source);
        out = source ? fallback_.get() : nullptr;
    }
    if (haveSequence_) {
        // The signed 16-bit difference orders numbers across the wrap: last 65535 and new 1 give
        // 2, so one frame was lost; last 10 and new 9 give -1, and the frame is dropped. A gap of
        // 3 plays two fillers before the new frame.
        auto gap = static_cast<int16_t>(sequence - lastSequence_);
        if (gap <= 0) return; // late or repeated
        // Up to five lost frames are bridged; a longer gap starts afresh.
        if (decoder_ && gap > 1 && gap <= 6 && out)
            for (int i = 1; i < gap; ++i) {
                auto filler = decoder_->Conceal();
                out->OnVoiceSamples(filler, kVoiceSampleRate);
            }
    }
    haveSequence_ = true;
    lastSequence_ = sequence;
    if (!decoder_) decoder_ = std::make_unique<VoiceDecoder>();
    // Decoding goes on without a sink, which keeps the decoder's history and the speaking flag
    // current.
    auto pcm = decoder_->Decode(payload);
    if (!pcm) return;
    speaking_ = true;
    lastFrameTime_ = Time::unscaledTime();
    if (out) out->OnVoiceSamples(*pcm, kVoiceSampleRate);
}

} // namespace engine
