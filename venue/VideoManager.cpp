/*
 * With followSchedule, Update polls the meeting's schedule item until its video is due, plays it
 * once and sets bCanPlay. Later frames then call SetVideoStartTime until it has managed to seek.
 * Without followSchedule the seek is tried in Awake.
 */
#include "venue/VideoManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "venue/RoomLoader.h"
#include "venue/ScheduleItem.h"

VQ_DEFINE_TYPE(VideoManager)

void VideoManager::Register(engine::TypeInfo& type) {
    type.Field("followSchedule", &VideoManager::followSchedule)
        .Method("SetVideoStartTime", &VideoManager::SetVideoStartTime);
}

void VideoManager::Awake() {
    videoPlayer = gameObject()->GetComponent<engine::VideoPlayer>();
    if (!followSchedule) SetVideoStartTime();
}

void VideoManager::Update() {
    if (!videoPlayer) return;
    if (!bCanPlay) {
        if (!followSchedule) return;
        RoomLoader* loader = RoomLoader::Instance();
        ScheduleItem* item = loader ? loader->meetingRoomScheduleItem.get() : nullptr;
        if (!item) return; // a door without a schedule entry: the video never starts
        auto now = ScheduleItem::ConferenceNow();
        if (!now || !item->VideoDue(*now)) return;
        bCanPlay = true;
        videoPlayer->Play();
        return;
    }
    if (!bStartTimeSet) SetVideoStartTime();
}

void VideoManager::SetVideoStartTime() {
    // A clip of length zero gives no range to seek in; bStartTimeSet stays false, so a later call
    // can still do the seek.
    if (!videoPlayer || videoPlayer->length() == 0.0) return;
    auto now = ScheduleItem::ConferenceNow();
    if (!now) return;
    // At 10:20 the offset is 20 * 60 = 1200 s; a 3600 s clip starts there, a 900 s clip is cut to
    // 900.
    const double at = std::min(now->minute * 60.0, videoPlayer->length());
    videoPlayer->SetTime(at);
    bStartTimeSet = true;
    engine::Debug::Log("Meeting video " + videoPlayer->url() + (videoPlayer->isPlaying() ? " plays" : " waits") +
                       " from " + std::to_string(static_cast<int>(at)) + " s");
}
