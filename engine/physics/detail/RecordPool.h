#pragma once
// Records of one kind from blocks of their own, lowest free address first: a
// step walks every body's and collider's record in creation order, and packed
// side by side they come in whole cache lines instead of one heap block each,
// spread among the objects made with them. Plain heap under the address
// sanitizer, so it still sees a record used after it was freed.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VQ_RECORD_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VQ_RECORD_HEAP 1
#endif
#endif

namespace engine::detail {

template <class T>
class RecordPool {
public:
    // Outlives every physics world.
    static RecordPool& Instance() {
        static RecordPool* pool = new RecordPool();
        return *pool;
    }
    void* Take() {
#ifdef VQ_RECORD_HEAP
        return ::operator new (sizeof(T), std::align_val_t{kAlign});
#else
        if (!free_.empty()) {
            std::pop_heap(free_.begin(), free_.end(), std::greater<>());
            void* p = free_.back();
            free_.pop_back();
            return p;
        }
        if (next_ == end_) {
            next_ = static_cast<unsigned char*>(::operator new (kSlot* kPerBlock, std::align_val_t{kAlign}));
            end_ = next_ + kSlot * kPerBlock;
        }
        void* p = next_;
        next_ += kSlot;
        return p;
#endif
    }
    void Give(void* p) {
#ifdef VQ_RECORD_HEAP
        ::operator delete (p, std::align_val_t{kAlign});
#else
        if (!p) return;
        free_.push_back(static_cast<unsigned char*>(p));
        std::push_heap(free_.begin(), free_.end(), std::greater<>());
#endif
    }

private:
    static constexpr std::size_t kAlign = alignof(T) > 16 ? alignof(T) : 16;
    static constexpr std::size_t kSlot = (sizeof(T) + kAlign - 1) / kAlign * kAlign;
    static constexpr std::size_t kPerBlock = 512;
    std::vector<unsigned char*> free_; // a min-heap of addresses
    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
};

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
