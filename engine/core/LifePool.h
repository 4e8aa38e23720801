#pragma once
// The liveness blocks of a world's objects, carved from 4 KB chunks instead of
// one heap allocation each: a loaded plan makes several per object. A block
// goes back to its pool only once no Ref holds it, so a reused block never
// shows an old Ref the new object. Chunks of a world that is gone stay while a
// Ref still holds one of their blocks. Scene objects and their Refs live on
// the frame thread; the counts are not atomic.
#include <cstdint>
#include <vector>

namespace engine {

class Object;

namespace detail {

struct ObjectLife {
    union {
        Object* object; // null once the object is gone
        ObjectLife* nextFree;
    };
    uint32_t holders; // the Refs holding it, plus one while its object lives
};

class LifePool {
public:
    LifePool() = default;
    LifePool(const LifePool&) = delete;
    // A world's reset: the old chunks are let go as their blocks are.
    LifePool& operator=(LifePool&& other) noexcept;
    ~LifePool();

    // A block for the object, held once (by the object).
    ObjectLife* Take(Object* object);
    // The last holder let go.
    static void Drop(ObjectLife* life);

private:
    struct Chunk;
    void LetChunksGo();

    std::vector<Chunk*> chunks_;
    ObjectLife* free_ = nullptr;
    ObjectLife* next_ = nullptr; // untouched blocks of the newest chunk
    ObjectLife* end_ = nullptr;
};

inline void Hold(ObjectLife* life) {
    if (life) ++life->holders;
}
inline void LetGo(ObjectLife* life) {
    if (life && --life->holders == 0) LifePool::Drop(life);
}

} // namespace detail
} // namespace engine
