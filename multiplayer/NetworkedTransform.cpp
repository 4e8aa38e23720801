/*
 * Defines the engine type of a component without behaviour.
 */
#include "multiplayer/NetworkedTransform.h"

VQ_DEFINE_TYPE(Kardel::NetworkedTransform)
