#include "engine/core/ObjectStorage.h"

#include <mutex>
#include <new>

#include "engine/core/SlotPool.h" // VQ_SLOT_POOL_HEAP under the address sanitizer

namespace engine::detail {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 64; // slots of 16 to 1024 bytes
constexpr std::size_t kLargest = kClasses * kStep;
constexpr std::size_t kBlockBytes = 32768;

[[maybe_unused]] bool Pooled(std::size_t size) { return size > 0 && size <= kLargest; }

#ifndef VQ_SLOT_POOL_HEAP
// One free list and one run of untouched slots per size class. A freed slot
// is the next one taken: a component's memory has no neighbours to keep.
class Storage {
public:
    // Outlives every object it holds.
    static Storage& Instance() {
        static Storage* storage = new Storage();
        return *storage;
    }
    void* Take(std::size_t size) {
        SizeClass& c = classes_[(size - 1) / kStep];
        std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t slot = ((size - 1) / kStep + 1) * kStep;
        usage_.slotBytes += slot;
        if (Free* f = c.free) {
            c.free = f->next;
            return f;
        }
        if (c.end - c.next < static_cast<std::ptrdiff_t>(slot)) {
            const std::size_t bytes = slot * 8 > kBlockBytes ? slot * 8 : kBlockBytes;
            c.next = static_cast<unsigned char*>(::operator new(bytes));
            c.end = c.next + bytes;
            usage_.blockBytes += bytes;
        }
        void* p = c.next;
        c.next += slot;
        return p;
    }
    void Give(void* p, std::size_t size) {
        SizeClass& c = classes_[(size - 1) / kStep];
        std::lock_guard<std::mutex> lock(mutex_);
        usage_.slotBytes -= ((size - 1) / kStep + 1) * kStep;
        c.free = new (p) Free{c.free};
    }
    ObjectStorage::Usage InUse() {
        std::lock_guard<std::mutex> lock(mutex_);
        return usage_;
    }

private:
    struct Free {
        Free* next;
    };
    struct SizeClass {
        Free* free = nullptr;
        unsigned char* next = nullptr;
        unsigned char* end = nullptr;
    };
    std::mutex mutex_;
    SizeClass classes_[kClasses];
    ObjectStorage::Usage usage_;
};
#endif

} // namespace

void* ObjectStorage::Take(std::size_t size) {
#ifndef VQ_SLOT_POOL_HEAP
    if (Pooled(size)) return Storage::Instance().Take(size);
#endif
    return ::operator new(size);
}

ObjectStorage::Usage ObjectStorage::InUse() {
#ifndef VQ_SLOT_POOL_HEAP
    return Storage::Instance().InUse();
#else
    return {};
#endif
}

void ObjectStorage::Give(void* p, std::size_t size) noexcept {
    if (!p) return;
#ifndef VQ_SLOT_POOL_HEAP
    if (Pooled(size)) {
        Storage::Instance().Give(p, size);
        return;
    }
#endif
#if defined(__cpp_sized_deallocation)
    ::operator delete(p, size); // sized: the address sanitizer checks it
#else
    ::operator delete(p); // a compiler without sized deallocation (the fuzz build's)
#endif
}

} // namespace engine::detail
