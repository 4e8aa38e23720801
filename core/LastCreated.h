#pragma once
// The static instance of a manager that stores itself when it is created and
// is never made on demand: the last one created wins, and the slot reads empty
// once that one is destroyed (a fresh world therefore starts empty).
#include "engine/core/Object.h"

template <class T>
class LastCreated {
public:
    static T* Get() { return Slot().get(); }
    static void Set(T* value) { Slot() = engine::Ref<T>(value); }

private:
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> instance;
        return instance;
    }
};
