/*
 * Defines the engine type of a component that only holds data.
 */
#include "multiplayer/PlayerSelector.h"

VQ_DEFINE_TYPE(PlayerSelector)
