#pragma once
// A wait on the function delayer for an object that may not exist yet: checked
// at once and then once per frame, ended when the object is found, dropped
// with a warning after kLimit seconds of game time, cancelled by its command
// (undo, or the command leaving the history).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class ObjectWait {
public:
    static constexpr float kLimit = 120.0f; // seconds of game time

    // `found` runs once with the object; `who` names the command in the warning.
    void Start(std::string who, std::string name, std::function<void(engine::GameObject*)> found);
    void Cancel();
    bool IsWaiting() const { return mState && mState->waiting; }

    ~ObjectWait() { Cancel(); }

private:
    struct State {
        bool waiting = true;
        bool cancelled = false;
    };
    std::shared_ptr<State> mState;
};
