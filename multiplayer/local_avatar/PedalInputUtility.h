#pragma once
// Foot pedals read as the input axes: the left pedal on "Horizontal", the
// right on "Vertical". Press and hold are the same level test; there is no
// edge detection.
struct PedalInputUtility {
    static bool LeftPedalPressDown();
    static bool LeftPedalHeldDown();
    static bool LeftPedalPressUp();
    static float LeftPedalValue();
    static bool RightPedalPressDown();
    static bool RightPedalHeldDown();
    static bool RightPedalPressUp();
    static float RightPedalValue();
};
