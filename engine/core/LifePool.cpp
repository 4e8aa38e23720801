/*
 * Hands out liveness blocks from aligned chunks and takes them back through a free list. Take
 * prefers a returned block, then the untouched run of the newest chunk, then a new chunk. Drop is
 * given no pool: it finds the chunk's header from the block's address, and the header names the
 * pool and counts the blocks held. With VQ_SLOT_POOL_HEAP defined, both go straight to the heap
 * instead.
 */
#include "engine/core/LifePool.h"

#include <new>
#include <utility>

#include "engine/core/SlotPool.h" // VQ_SLOT_POOL_HEAP under the address sanitizer

namespace engine::detail {

namespace {
constexpr std::size_t kChunkBytes = 4096;
} // namespace

struct LifePool::Chunk {
    LifePool* pool; // null once its world is gone
    uint32_t live;  // blocks held
};

LifePool& LifePool::operator=(LifePool&& other) noexcept {
    if (this == &other) return *this;
    LetChunksGo();
    chunks_ = std::move(other.chunks_);
    // The headers store the pool's address, so they must follow the move, or Drop would push
    // blocks onto the moved-from pool's list.
    for (Chunk* chunk : chunks_) chunk->pool = this;
    free_ = std::exchange(other.free_, nullptr);
    next_ = std::exchange(other.next_, nullptr);
    end_ = std::exchange(other.end_, nullptr);
    other.chunks_.clear();
    return *this;
}

LifePool::~LifePool() { LetChunksGo(); }

void LifePool::LetChunksGo() {
    static_assert(sizeof(Chunk) <= sizeof(ObjectLife), "a chunk's header fits in its first block");
    for (Chunk* chunk : chunks_) {
        if (chunk->live == 0)
            ::operator delete (chunk, std::align_val_t{kChunkBytes});
        else
            chunk->pool = nullptr; // the last block let go frees it
    }
    chunks_.clear();
    // These point into chunks that were just freed or left to their holders, so the next Take must
    // start a new chunk.
    free_ = next_ = end_ = nullptr;
}

#ifdef VQ_SLOT_POOL_HEAP
// Plain heap, so the sanitizer still sees a block used after it went.
ObjectLife* LifePool::Take(Object* object) { return new ObjectLife{{object}, 1}; }
void LifePool::Drop(ObjectLife* life) { delete life; }
#else
ObjectLife* LifePool::Take(Object* object) {
    ObjectLife* life = free_;
    if (life) {
        free_ = life->nextFree;
    } else {
        if (next_ == end_) {
            // Alignment equal to the chunk's size is what lets an address mask find the header.
            auto* chunk = static_cast<Chunk*>(::operator new (kChunkBytes, std::align_val_t{kChunkBytes}));
            chunk->pool = this;
            chunk->live = 0;
            chunks_.push_back(chunk);
            next_ = reinterpret_cast<ObjectLife*>(chunk) + 1; // the first block's room holds the chunk's header
            end_ = reinterpret_cast<ObjectLife*>(chunk) + kChunkBytes / sizeof(ObjectLife);
        }
        life = next_++;
    }
    life->object = object;
    life->holders = 1;
    // Clearing the low 12 bits gives the chunk: a block at 0x7030 belongs to the chunk at 0x7000.
    ++reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(life) & ~(kChunkBytes - 1))->live;
    return life;
}

void LifePool::Drop(ObjectLife* life) {
    auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(life) & ~(kChunkBytes - 1));
    --chunk->live;
    if (LifePool* pool = chunk->pool) {
        // This overwrites the object pointer, which shares its storage, so no holder may remain by
        // now.
        life->nextFree = pool->free_;
        pool->free_ = life;
    } else if (chunk->live == 0) {
        ::operator delete (chunk, std::align_val_t{kChunkBytes});
    }
}
#endif

} // namespace engine::detail
