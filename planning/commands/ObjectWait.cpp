/*
 * Looks an object up by name, through the function delayer, until it exists, the time limit passes
 * or the wait is cancelled. The check and the action share a State with the ObjectWait, so a
 * cancel reaches closures the delayer still holds.
 */
#include "planning/commands/ObjectWait.h"

#include "core/FunctionDelayer.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "planning/jobsite/Jobsite.h"

namespace {
engine::GameObject* Lookup(const std::string& name) {
    Jobsite* jobsite = Jobsite::Instance();
    return jobsite ? jobsite->FindGameObjectInJobSite(name) : engine::GameObject::Find(name);
}
} // namespace

void ObjectWait::Start(std::string who, std::string name, std::function<void(engine::GameObject*)> found) {
    // One wait at a time: a second Start ends the first, whose callback then never runs.
    Cancel();
    auto state = std::make_shared<State>();
    mState = state;
    auto object = std::make_shared<engine::Ref<engine::GameObject>>();
    const float start = engine::Time::time();
    auto shouldWait = [state, object, name, who, start] {
        if (state->cancelled) return false;
        if (engine::GameObject* o = Lookup(name)) {
            *object = o;
            return false;
        }
        // The lookup comes before this test, so an object appearing on the last check still
        // counts. Started at 10 s, the wait is dropped at the first check from 130 s on.
        if (engine::Time::time() - start >= kLimit) {
            engine::Debug::LogWarning(who + ": no object with ID " + name + " after " +
                                      std::to_string(static_cast<int>(kLimit)) + " s; dropped.");
            state->cancelled = true;
            return false;
        }
        return true;
    };
    auto action = [state, object, found = std::move(found)] {
        state->waiting = false;
        // Ending the check also leads here after a cancel or timeout, and the object may have been
        // destroyed since it was found.
        if (state->cancelled || !*object) return;
        found(object->get());
    };
    FunctionDelayer* delayer = FunctionDelayer::Instance();
    if (!delayer) {
        // No delayer in the scene: one look now.
        engine::Debug::LogWarning(who + ": no function delayer in the scene; looked for " + name + " once.");
        shouldWait();
        if (!*object) state->cancelled = true;
        action();
        return;
    }
    delayer->DelayFunctionUntil(std::move(action), std::move(shouldWait));
}

void ObjectWait::Cancel() {
    if (mState) {
        mState->cancelled = true;
        mState->waiting = false;
    }
    mState.reset();
}
