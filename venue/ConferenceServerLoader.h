#pragma once
// Fetches the conference's booth layouts into the room loader's list, once:
// the core's fetch retries with back-off and gives up (logged).
#include <string>

#include "engine/core/Behaviour.h"

class ConferenceServerLoader : public engine::Behaviour {
    VQ_TYPE(ConferenceServerLoader, engine::Behaviour)

public:
    std::string boothURL;

    void Awake() override;
    void Start() override { LoadBooths(); }
    void LoadBooths();
    static void Register(engine::TypeInfo& type);

private:
    engine::Routine WaitForComm();
    engine::Coroutine mWait;
};
