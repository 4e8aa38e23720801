/*
 * Owns components through unique_ptr, in one of two places at a time: the inline array, or a
 * vector once a ninth is added. Whether the vector is empty is the only record of which place is
 * in use, so reads go through data(), while changes to the list keep size_ in step by hand.
 */
#pragma once
// An object's components in insertion order. Most objects have a handful:
// those sit inside the object, so making one is not an allocation more.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentList {
public:
    using value_type = std::unique_ptr<Component>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    ComponentList() = default;
    // Deleting the copies also suppresses the implicit moves, so a list stays where it was built.
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    ~ComponentList() { clear(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator<const_iterator>(end()); }
    std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator<const_iterator>(begin()); }
    value_type& operator[](size_t i) { return data()[i]; }
    const value_type& operator[](size_t i) const { return data()[i]; }
    const value_type& front() const { return data()[0]; }
    // Needs a non-empty list: at size 0 the index would wrap round.
    const value_type& back() const { return data()[size_ - 1]; }

    void push_back(value_type component) {
        // The ninth component moves the first eight across, in order, into room for sixteen.
        // Iterators taken earlier then point at emptied slots.
        if (size_ == kInline && spill_.empty()) {
            spill_.reserve(2 * kInline);
            for (auto& c : inline_) spill_.push_back(std::move(c));
        }
        if (spill_.empty())
            inline_[size_] = std::move(component);
        else
            spill_.push_back(std::move(component));
        ++size_;
    }
    // Keeps the order of the others.
    iterator erase(iterator at) {
        const size_t i = static_cast<size_t>(at - begin());
        if (!spill_.empty()) {
            spill_.erase(spill_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            for (size_t k = i; k + 1 < size_; ++k) inline_[k] = std::move(inline_[k + 1]);
            inline_[size_ - 1].reset();
        }
        --size_;
        // Computed afresh, since erasing the last spilled component switches data() back to the
        // inline array.
        return begin() + i;
    }
    void clear() {
        // First to last, as a vector's would go.
        spill_.clear();
        for (auto& c : inline_) c.reset();
        size_ = 0;
    }

private:
    static constexpr size_t kInline = 8;
    value_type* data() { return spill_.empty() ? inline_ : spill_.data(); }
    const value_type* data() const { return spill_.empty() ? inline_ : spill_.data(); }

    // Slots from size_ on are null, and all of them are while spill_ is in use.
    value_type inline_[kInline];
    std::vector<value_type> spill_; // all of them, once more than fit inside
    size_t size_ = 0;
};

} // namespace engine
