#pragma once
// The items one view's owner writes on a serialisation tick and the other
// peers read back, in the same order.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/net/Protocol.h"

namespace engine {

using StreamItem = net::StreamItem;

class SerializationStream {
public:
    // A stream to write into.
    SerializationStream() = default;
    // A stream to read the given items from.
    explicit SerializationStream(std::vector<StreamItem> items) : items_(std::move(items)), writing_(false) {}

    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }

    void SendNext(const StreamItem& item) { Push(item); }
    void SendNext(std::vector<uint8_t> bytes) { Push(StreamItem(std::move(bytes))); }
    void SendNext(bool value) { Push(StreamItem(value)); }
    void SendNext(uint8_t value) { Push(StreamItem(value)); }
    void SendNext(int32_t value) { Push(StreamItem(value)); }
    void SendNext(float value) { Push(StreamItem(value)); }
    void SendNext(const Vector3& value) { Push(StreamItem(value)); }
    void SendNext(const Quaternion& value) { Push(StreamItem(value)); }

    // The next item, or nothing when all have been read.
    std::optional<StreamItem> ReceiveNext() {
        if (writing_ || next_ >= items_.size()) return std::nullopt;
        return items_[next_++];
    }
    // The next item when it is a T; the item is consumed either way.
    template <class T>
    std::optional<T> ReceiveNext() {
        auto item = ReceiveNext();
        if (!item) return std::nullopt;
        if (auto* v = std::get_if<T>(&*item)) return *v;
        return std::nullopt;
    }

    size_t Count() const { return items_.size(); }
    const std::vector<StreamItem>& items() const { return items_; }

private:
    void Push(StreamItem item) {
        if (writing_) items_.push_back(std::move(item));
    }
    std::vector<StreamItem> items_;
    size_t next_ = 0;
    bool writing_ = true;
};

} // namespace engine
