/*
 * Finds a hand skeleton by searching the tracker's object and those beneath it at each call.
 * Nothing is cached, so skeletons that appear or go later need no registration, and ShowSkeleton
 * simply passes over a side that has none.
 */
#include "tracking/oculus/OculusTracker.h"

#include "engine/core/GameObject.h"
#include "tracking/oculus/OculusHandSkeleton.h"

namespace Kardel::Tracking {

VQ_DEFINE_TYPE(OculusTracker)

OculusHandSkeleton* OculusTracker::HandSkeleton(bool isLeft) const {
    for (auto* skeleton : gameObject()->GetComponentsInChildren<OculusHandSkeleton>())
        if (skeleton->isLeft == isLeft) return skeleton;
    return nullptr;
}

OculusHandSkeleton* OculusTracker::leftHandSkeleton() const { return HandSkeleton(true); }
OculusHandSkeleton* OculusTracker::rightHandSkeleton() const { return HandSkeleton(false); }

void OculusTracker::ShowSkeleton(bool shown) {
    if (OculusHandSkeleton* left = leftHandSkeleton()) left->show = shown;
    if (OculusHandSkeleton* right = rightHandSkeleton()) right->show = shown;
}

} // namespace Kardel::Tracking
