#pragma once
// Memory for scene objects (components, game objects, renderers' own
// materials), in slots by size class from blocks that live for the run. A
// loaded plan makes several of them per object and frees nothing while it
// loads, so each heap allocation would take the allocator's slow path. Sizes
// past the largest class go to the heap; plain heap under the address
// sanitizer, so it still sees a slot used after it was freed.
#include <cstddef>

namespace engine::detail {

struct ObjectStorage {
    static void* Take(std::size_t size);
    // The size it was taken with.
    static void Give(void* p, std::size_t size) noexcept;

    // What the slots hold now and what their blocks took from the heap, so a
    // count of heap memory can put the slots in use in place of the blocks
    // (both 0 under the address sanitizer, where every object is on the heap).
    struct Usage {
        std::size_t slotBytes = 0;
        std::size_t blockBytes = 0;
    };
    static Usage InUse();
};

// For std::allocate_shared: the object and its count in one slot.
template <class T>
struct ObjectStorageAllocator {
    static_assert(alignof(T) <= 16, "slots are 16-byte aligned");
    using value_type = T;
    ObjectStorageAllocator() = default;
    template <class U>
    ObjectStorageAllocator(const ObjectStorageAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectStorage::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ObjectStorage::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const ObjectStorageAllocator<U>&) const {
        return true;
    }
};

} // namespace engine::detail
