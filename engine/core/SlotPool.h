#pragma once
// Fixed-size slots from blocks that live for the run. A freed slot is reused
// lowest address first (not last freed first), so objects made together,
// or made again after a rebuild, sit side by side and are read in whole cache
// lines. Plain heap under the address sanitizer, so it still sees a slot used
// after it was freed. The lock keeps a stray worker from corrupting the heap
// of free slots; the owners make their objects on one thread.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VQ_SLOT_POOL_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VQ_SLOT_POOL_HEAP 1
#endif
#endif

namespace engine {

// One pool for each Tag: objects of one kind stay among their own kind.
template <class Tag, std::size_t Size, std::size_t Align, std::size_t PerBlock>
class SlotPool {
public:
    static constexpr std::size_t kAlign = Align > 16 ? Align : 16;
    static constexpr std::size_t kSlot = (Size + kAlign - 1) / kAlign * kAlign;

    // Outlives every object it holds.
    static SlotPool& Instance() {
        static SlotPool* pool = new SlotPool();
        return *pool;
    }
    void* Take() {
#ifdef VQ_SLOT_POOL_HEAP
        return HeapTake();
#else
        std::lock_guard<std::mutex> lock(mutex_);
        if (!free_.empty()) {
            std::pop_heap(free_.begin(), free_.end(), std::greater<>());
            void* p = free_.back();
            free_.pop_back();
            return p;
        }
        if (next_ == end_) {
            next_ = static_cast<unsigned char*>(::operator new (kSlot* PerBlock, std::align_val_t{kAlign}));
            end_ = next_ + kSlot * PerBlock;
        }
        void* p = next_;
        next_ += kSlot;
        return p;
#endif
    }
    void Give(void* p) {
        if (!p) return;
#ifdef VQ_SLOT_POOL_HEAP
        HeapGive(p);
#else
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(static_cast<unsigned char*>(p));
        std::push_heap(free_.begin(), free_.end(), std::greater<>());
#endif
    }

private:
    // Out of line, so the compiler does not pair the global allocation with
    // an owner's class operator delete and warn of a mismatch.
    [[gnu::noinline]] static void* HeapTake() { return ::operator new (Size, std::align_val_t{kAlign}); }
    [[gnu::noinline]] static void HeapGive(void* p) { ::operator delete (p, std::align_val_t{kAlign}); }

    std::mutex mutex_;
    std::vector<unsigned char*> free_; // a min-heap of addresses
    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
};

} // namespace engine
