#pragma once
// A value kept beside a TransformLink that a solver may copy into its table of
// slots (a rotation offset to a bone): every assignment bumps the store's
// layout serial as setting a link does, so such a table reads it again.
#include "engine/core/TransformStore.h"

namespace engine {

template <class T>
class LinkedValue {
public:
    LinkedValue() = default;
    LinkedValue(const T& value) : value_(value) {}
    LinkedValue(const LinkedValue& other) = default;

    LinkedValue& operator=(const T& value) {
        value_ = value;
        TransformStore::Instance().LinkSet();
        return *this;
    }
    LinkedValue& operator=(const LinkedValue& other) { return *this = other.value_; }

    operator const T&() const { return value_; }

private:
    T value_{};
};

} // namespace engine
