#pragma once
// Planning records carry feet; the scene works in metres.
struct UnitConversion {
    static constexpr float FeetPerMeter = 3.28084f;
    static constexpr float FeetToMeters(float feet) { return feet / FeetPerMeter; }
    static constexpr float MetersToFeet(float meters) { return meters * FeetPerMeter; }
};
