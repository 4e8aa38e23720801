/*
 * Registers a behaviour type that adds nothing to its base.
 */
#include "multiplayer/local_avatar/FootPhysics.h"

VQ_DEFINE_TYPE(FootPhysics)
