#pragma once
// The meeting room's video: with followSchedule it starts at the meeting's
// scheduled moment; either way it seeks so that it runs as if it had started
// on the full hour of the conference clock (at most to the clip's end).
#include "engine/core/Behaviour.h"
#include "engine/media/VideoPlayer.h"

class VideoManager : public engine::Behaviour {
    VQ_TYPE(VideoManager, engine::Behaviour)

public:
    bool followSchedule = false;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    bool bCanPlay = false;
    bool bStartTimeSet = false;
    int minuteOfTheDay = 0;
    double videoTime = 0;
    int adjustedScheduleTime = 5;

    void Awake() override;
    void Update() override;
    void SetVideoStartTime();

    static void Register(engine::TypeInfo& type);
};
