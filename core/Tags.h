#pragma once

struct Tags {
    // Takes an object and everything below it out of every bounds computation.
    static constexpr const char* REMOVE_FROM_BOUNDS = "Remove From Bounds";
};
