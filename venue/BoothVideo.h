#pragma once
// A booth screen's video: plays while the local attendee stands in the
// viewer's trigger zone, remembers where it stopped, and resumes there. The
// sound comes from the screen and fades out within 1.55 m.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class MeshRenderer;
}

class BoothVideo : public engine::Behaviour {
    VQ_TYPE(BoothVideo, engine::Behaviour)

public:
    engine::Ref<engine::GameObject> videoPlayerObject;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::GameObject> occupant;
    double videoTime = 0;
    std::string videoURL;

    // host + "Content/Conference/1/Booth/" + booth + "/Video" + video + ".mp4"
    static std::string VideoUrl(int boothID, int videoID);
    void Init(int boothID, int videoID, engine::GameObject* video);
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    static void Register(engine::TypeInfo& type);
};
