#pragma once
// A Ref to a transform whose every assignment tells the transform store, so a
// table of slots found through such links (a solver's bones) is looked up
// again after a link changes, as after a compaction or a destroy.
#include <cstddef>

#include "engine/core/Object.h"
#include "engine/core/TransformStore.h"

namespace engine {

class TransformLink : public Ref<Transform> {
public:
    TransformLink() = default;
    TransformLink(std::nullptr_t) {}
    TransformLink(Transform* transform) : Ref<Transform>(transform) {}
    TransformLink(const Ref<Transform>& other) : Ref<Transform>(other) {}
    TransformLink(const TransformLink& other) = default;

    TransformLink& operator=(const TransformLink& other) { return Set(other); }
    TransformLink& operator=(const Ref<Transform>& other) { return Set(other); }
    TransformLink& operator=(Transform* transform) { return Set(Ref<Transform>(transform)); }
    TransformLink& operator=(std::nullptr_t) { return Set(Ref<Transform>()); }
    void reset() { Set(Ref<Transform>()); }

private:
    TransformLink& Set(const Ref<Transform>& other) {
        Ref<Transform>::operator=(other);
        TransformStore::Instance().LinkSet();
        return *this;
    }
};

} // namespace engine
