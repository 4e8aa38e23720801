#pragma once

namespace Kardel {

// How a transform is brought to a new place.
enum class MovementType { Teleport = 0, Dash = 1, Walk = 2 };

} // namespace Kardel
