#pragma once
// The controller events a socket lends to a hand's side while it holds a
// handle: the first event of each of the handle's lists (unless Never), put at
// the front, and taken back exactly, so an identical event that was already in
// the list stays where it was.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "avatar/events/ControllerEventHandlers.h"

namespace Kardel {

class LentEvents {
public:
    using Lists = std::array<ControllerEventHandlers, 10>;

    void Lend(Lists& from, Lists& to);
    void TakeBack(Lists& lists);
    void Clear() { lent_.clear(); }

private:
    std::vector<std::pair<int, std::shared_ptr<ControllerEventHandler>>> lent_;
};

} // namespace Kardel
