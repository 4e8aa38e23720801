/*
 * Renames the object at start, for example to "ActorNumber 3", or "ActorNumber 0" without a view.
 */
#include "multiplayer/ChangeName.h"

#include <string>

#include "engine/net/NetworkView.h"

VQ_DEFINE_TYPE(ChangeName)

void ChangeName::Start() {
    engine::NetworkView* view = engine::NetworkView::Get(this);
    gameObject()->name = "ActorNumber " + std::to_string(view ? view->ownerActorNr() : 0);
}
