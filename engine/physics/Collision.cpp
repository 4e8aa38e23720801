/*
 * Looks up a contact without failing: index 7 of three contacts gives the first.
 */
#include "engine/physics/Collision.h"

namespace engine {

ContactPoint Collision::GetContact(int index) const {
    if (contacts.empty()) return {};
    if (index < 0 || index >= contactCount()) index = 0;
    return contacts[static_cast<size_t>(index)];
}

} // namespace engine
