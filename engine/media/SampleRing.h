#pragma once
// A fixed ring of samples between one writer thread and one reader thread
// (the frame loop and an audio device's callback). Neither side allocates or
// locks once it is made.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

template <typename T>
class SampleRing {
public:
    explicit SampleRing(size_t capacity) : data_(capacity + 1) {}

    size_t capacity() const { return data_.size() - 1; }
    size_t size() const {
        const size_t w = write_.load(std::memory_order_acquire), r = read_.load(std::memory_order_acquire);
        return w >= r ? w - r : w + data_.size() - r;
    }
    size_t space() const { return capacity() - size(); }

    // Writer side: as much of `in` as fits; the count written.
    size_t Write(std::span<const T> in) {
        const size_t n = std::min(in.size(), space());
        const size_t w = Walk(write_.load(std::memory_order_relaxed), n, [&](T& slot, size_t i) { slot = in[i]; });
        write_.store(w, std::memory_order_release);
        return n;
    }

    // Reader side: up to out.size() samples; the count read.
    size_t Read(std::span<T> out) {
        const size_t n = std::min(out.size(), size());
        const size_t r = Walk(read_.load(std::memory_order_relaxed), n, [&](T& slot, size_t i) { out[i] = slot; });
        read_.store(r, std::memory_order_release);
        return n;
    }

private:
    // Visits n slots from `at` on, wrapping at the end; the index after the last.
    template <class Visit>
    size_t Walk(size_t at, size_t n, Visit visit) {
        for (size_t i = 0; i < n; ++i) {
            visit(data_[at], i);
            at = at + 1 == data_.size() ? 0 : at + 1;
        }
        return at;
    }

    std::vector<T> data_;
    std::atomic<size_t> write_{0}, read_{0};
};

} // namespace engine
