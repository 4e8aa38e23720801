/*
 * Puts a sound source and a video player on a screen object when the local attendee enters the
 * trigger zone, and takes both off again on exit. Init has to supply the address and the screen
 * first; without a screen both handlers return early. occupant marks a visit in progress, and
 * videoTime carries the position to the next visit, because the player does not survive the exit.
 */
#include "venue/BoothVideo.h"

#include "core/web/WebCallsUtil.h"
#include "engine/core/Debug.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Renderer.h"
#include "venue/LocalAttendee.h"

VQ_DEFINE_TYPE(BoothVideo)

void BoothVideo::Register(engine::TypeInfo& type) { type.Field("videoURL", &BoothVideo::videoURL); }

// Booth 7 and video 2 give a path ending in Booth/7/Video2.mp4. The base has to end with a slash,
// as none is added.
std::string BoothVideo::VideoUrl(int boothID, int videoID) {
    return WebCallsUtil::webApiBase() + "Content/Conference/1/Booth/" + std::to_string(boothID) + "/Video" +
           std::to_string(videoID) + ".mp4";
}

// A null video is accepted and leaves the component idle.
void BoothVideo::Init(int boothID, int videoID, engine::GameObject* video) {
    videoURL = VideoUrl(boothID, videoID);
    videoPlayerObject = video;
    meshRenderer = video ? video->GetComponent<engine::MeshRenderer>() : nullptr;
}

void BoothVideo::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* presence = LocalAttendee::LocalPresenceOf(other);
    // Colliders that do not belong to the local attendee are ignored. So is another entry by the
    // attendee already inside, which would otherwise set up the running video again.
    if (!presence || presence == occupant.get() || !videoPlayerObject) return;
    occupant = presence;
    engine::GameObject* screen = videoPlayerObject.get();
    auto* audio = screen->GetComponent<engine::AudioSource>();
    if (!audio) audio = screen->AddComponent<engine::AudioSource>();
    if (audio) {
        // Fully spatial sound with a linear falloff from 0 to 1.55 m: halfway, at about 0.78 m,
        // roughly half of the 0.75 volume is left.
        audio->SetSpatialBlend(1.0f);
        audio->rolloffMode = engine::AudioRolloffMode::Linear;
        audio->SetMinDistance(0.0f);
        audio->SetMaxDistance(1.55f);
        audio->SetVolume(0.75f);
    }
    auto* player = screen->GetComponent<engine::VideoPlayer>();
    if (!player) player = screen->AddComponent<engine::VideoPlayer>();
    if (player) {
        player->SetUrl(videoURL);
        player->audioOutputMode = engine::VideoAudioOutputMode::AudioSource;
        player->SetTargetAudioSource(0, audio);
        player->isLooping = true;
        if (!player->isPlaying()) {
            player->Play();
            // The first visit starts at 0. One that was left at 42.5 s resumes there and is logged
            // as 42.
            player->SetTime(videoTime);
            engine::Debug::Log("Booth video " + videoURL + " started from " +
                               std::to_string(static_cast<int>(videoTime)) + " s");
        }
    }
    if (meshRenderer) meshRenderer->SetEnabled(true);
}

void BoothVideo::OnTriggerExit(engine::Collider* other) {
    if (!occupant || !LocalAttendee::LocalPresenceOf(other) || !videoPlayerObject) return;
    engine::GameObject* screen = videoPlayerObject.get();
    if (auto* player = screen->GetComponent<engine::VideoPlayer>()) {
        // Read before the player is destroyed, since the position goes with it.
        videoTime = player->time();
        engine::Object::Destroy(player);
    }
    if (auto* audio = screen->GetComponent<engine::AudioSource>()) engine::Object::Destroy(audio);
    if (meshRenderer) meshRenderer->SetEnabled(false);
    // With occupant still set, the same attendee coming back would be turned away by the first
    // test in OnTriggerEnter.
    occupant = nullptr;
}
