#pragma once
// Where the crane operator's cab is: its position in feet in the planning
// scene's axes (Z as given) and its Euler angles in degrees.
#include <memory>
#include <string>

#include "core/commands/AbstractParameter.h"

struct CabViewRotation : engine::Record {
    float X = 0, Y = 0, Z = 0;

    VQ_RECORD(CabViewRotation, engine::Record)
    static void Fields(engine::RecordFields<CabViewRotation>& f) {
        f.Field("X", &CabViewRotation::X).Field("Y", &CabViewRotation::Y).Field("Z", &CabViewRotation::Z);
    }
};

struct CabViewParameter : AbstractParameter {
    // Null when the text has no such key.
    const std::shared_ptr<CabViewRotation>& vPosition() const { return mPosition; }
    void vPosition(std::shared_ptr<CabViewRotation> value) { mPosition = std::move(value); }
    const std::shared_ptr<CabViewRotation>& vRotation() const { return mRotation; }
    void vRotation(std::shared_ptr<CabViewRotation> value) { mRotation = std::move(value); }
    std::string JoystickConfiguration; // carried
    std::string CabConfiguration;      // carried

    VQ_RECORD(CabViewParameter, AbstractParameter)
    static void Fields(engine::RecordFields<CabViewParameter>& f) {
        using P = CabViewParameter;
        f.Field("vPosition", &P::mPosition)
            .Field("vRotation", &P::mRotation)
            .Field("JoystickConfiguration", &P::JoystickConfiguration)
            .Field("CabConfiguration", &P::CabConfiguration);
    }

private:
    std::shared_ptr<CabViewRotation> mPosition, mRotation;
};
