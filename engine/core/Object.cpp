/*
 * Gives scene objects their identity and liveness block, and forwards destruction, cloning and
 * survival across loads to the World. A block is taken from the current world's pool on first
 * request and cut off from its object by MarkDead or the destructor, whichever comes first.
 * Handles that still hold the block keep its memory valid and read null.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

VQ_DEFINE_TYPE(Object)

Object::Object() : instanceId_(World::Instance().NextInstanceId()) {}

// Delegating leaves the pending and dead flags false, even when the source has them set.
Object::Object(const Object&) : Object() {}

Object::~Object() { EndLife(); }

const std::string& Object::GetTypeName() const { return GetType().name(); }

detail::ObjectLife* Object::life() const {
    // The dead_ test keeps a Ref made from a dead object from getting a fresh block that would
    // read as alive.
    if (!life_ && !dead_) life_ = PerWorld<detail::LifePool>().Take(const_cast<Object*>(this));
    return life_;
}

void Object::EndLife() {
    if (!life_) return;
    life_->object = nullptr;
    // Gives up only the object's own hold: with two Refs left, holders goes from 3 to 2 and the
    // block stays.
    detail::LetGo(std::exchange(life_, nullptr));
}

void Object::MarkDead() {
    pendingDestroy_ = true;
    // Nothing resets this flag, so life() stays null after EndLife; the destructor's later EndLife
    // then finds nothing to do.
    dead_ = true;
    EndLife();
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    World::Instance().DestroyObject(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    World::Instance().DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    // A component stands for its game object; an object of any other kind is ignored.
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (go) World::Instance().DontDestroyOnLoad(go);
}

GameObject* Object::Instantiate(const GameObject* original) {
    return World::Instance().Clone(original, nullptr, false, nullptr, nullptr);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return World::Instance().Clone(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation) {
    return World::Instance().Clone(original, nullptr, false, &position, &rotation);
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    return World::Instance().Clone(original, parent, false, &position, &rotation);
}

} // namespace engine
