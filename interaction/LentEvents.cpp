/*
 * Shares the front event of each lendable list with another set of lists and records it with its
 * list index, so that the same object can be found again later.
 */
#include "interaction/LentEvents.h"

#include <algorithm>

namespace Kardel {

void LentEvents::Lend(Lists& from, Lists& to) {
    // Drops the old record without returning anything, so TakeBack belongs before a second Lend.
    lent_.clear();
    for (std::size_t i = 0; i < from.size(); ++i) {
        auto& events = from[i].events;
        if (events.empty() || events.front()->eventType == EventHandler::Type::Never) continue;
        to[i].events.insert(to[i].events.begin(), events.front());
        lent_.emplace_back(static_cast<int>(i), events.front());
    }
}

void LentEvents::TakeBack(Lists& lists) {
    for (const auto& [i, event] : lent_) {
        auto& events = lists[i].events;
        // Matches by pointer, not by content.
        auto it = std::find(events.begin(), events.end(), event);
        if (it != events.end()) events.erase(it);
    }
    lent_.clear();
}

} // namespace Kardel
