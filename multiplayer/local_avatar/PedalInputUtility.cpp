/*
 * Each query samples its axis afresh and keeps nothing between calls; the sign of the value
 * decides the answer.
 */
#include "multiplayer/local_avatar/PedalInputUtility.h"

#include "engine/input/Input.h"

namespace {
float Left() { return engine::Input::GetAxis("Horizontal"); }
float Right() { return engine::Input::GetAxis("Vertical"); }
} // namespace

// An axis at -0.4 reads as pressed and held, 0 as up, and 0.4 as none of the three.
bool PedalInputUtility::LeftPedalPressDown() { return Left() < 0.0f; }
bool PedalInputUtility::LeftPedalHeldDown() { return Left() < 0.0f; }
bool PedalInputUtility::LeftPedalPressUp() { return Left() == 0.0f; }
float PedalInputUtility::LeftPedalValue() { return Left(); }
bool PedalInputUtility::RightPedalPressDown() { return Right() < 0.0f; }
bool PedalInputUtility::RightPedalHeldDown() { return Right() < 0.0f; }
bool PedalInputUtility::RightPedalPressUp() { return Right() == 0.0f; }
float PedalInputUtility::RightPedalValue() { return Right(); }
