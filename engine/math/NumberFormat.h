#pragma once

#include <string>
#include <string_view>

namespace engine {

// Culture-invariant number text: '.' decimal point, no locale involved.
struct NumberFormat {
    // Custom pattern such as "0", "0.0", "0.##", "#.##", "#,##0.00". '0' always writes a digit, '#'
    // only a significant one, ',' in the integer part groups thousands. Other characters are copied.
    // Rounds half away from zero on the 15 significant digit decimal form; a result that rounds to
    // zero carries no sign.
    static std::string Format(double value, std::string_view pattern);
    // Exactly decimals fraction digits, same rounding as Format.
    static std::string Fixed(double value, int decimals);
    // Up to 7 significant digits, trailing zeros dropped; exponent form ("1E-05", "1.234568E+07")
    // when the decimal exponent is below -4 or at least 7.
    static std::string General(float value);
    // Shortest text that reads back to the same float ("0.1"); "nan", "inf", "-inf" for non-finite.
    static std::string ShortestFloat(float value);
    static std::string ShortestDouble(double value);
    // Rounds to digits fraction digits (clamped to [0, 15]), halves to even.
    static double Round(double value, int digits);
    static std::string Bool(bool value);

    // All parsers allow surrounding blanks, reject anything else, and leave out unchanged on failure.
    static bool ParseInt(std::string_view text, int& out);
    // Decimal with optional sign, '.', exponent; "NaN"/"Infinity" are accepted. Overflow fails.
    static bool ParseFloat(std::string_view text, float& out);
    static bool ParseDouble(std::string_view text, double& out);
    // "True"/"False", case-insensitive.
    static bool ParseBool(std::string_view text, bool& out);
};

} // namespace engine
