#pragma once
// Records of one kind from blocks of their own, lowest free address first: a
// step walks every body's and collider's record in creation order, and packed
// side by side they come in whole cache lines instead of one heap block each,
// spread among the objects made with them. Plain heap under the address
// sanitizer, so it still sees a record used after it was freed.
#include <memory>
#include <utility>

#include "engine/core/SlotPool.h"

namespace engine::detail {

template <class T>
using RecordPool = SlotPool<T, sizeof(T), alignof(T), 512>;

// Makes and frees objects from the pool, for a unique_ptr.
template <class T>
struct PooledDelete {
    void operator()(T* p) const noexcept {
        if (!p) return;
        p->~T();
        RecordPool<T>::Instance().Give(p);
    }
};
template <class T>
using PooledPtr = std::unique_ptr<T, PooledDelete<T>>;
template <class T, class... Args>
PooledPtr<T> MakePooled(Args&&... args) {
    void* p = RecordPool<T>::Instance().Take();
    try {
        return PooledPtr<T>(::new (p) T(std::forward<Args>(args)...));
    } catch (...) {
        RecordPool<T>::Instance().Give(p);
        throw;
    }
}

} // namespace engine::detail
