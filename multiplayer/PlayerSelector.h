#pragma once
// Scene data only: which kind of networked player a scene means to use.
#include "engine/core/Behaviour.h"

class PlayerSelector : public engine::Behaviour {
    VQ_TYPE(PlayerSelector, engine::Behaviour)

public:
    enum class PlayerType : int { Pawn = 0, Humanoid = 1 };
    PlayerType playerType = PlayerType::Pawn;
};
