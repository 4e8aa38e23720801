#pragma once
// A scene try-out: finds the command entry object one frame after it starts.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class CommLineIn;

class TestCrane : public engine::Behaviour {
    VQ_TYPE(TestCrane, engine::Behaviour)

public:
    void Start() override;
    CommLineIn* CommandEntry() const { return mCommLineIn.get(); }

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine FindCommandEntry();
    engine::Ref<CommLineIn> mCommLineIn;
};
