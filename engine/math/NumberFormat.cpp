/*
 * Turns numbers and booleans into text and back, working on character buffers from std::to_chars
 * and std::from_chars. Pattern and fixed output share one path: the magnitude becomes a digit
 * string with a power of ten, that string is rounded and cut at the decimal point, and grouping,
 * sign and literal text are added last. General output starts from the same digit string but lays
 * it out itself. Parsing trims blanks, demands that the whole remaining text match, and writes the
 * result only on success. No state is kept between calls.
 */
#include "engine/math/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Decimal digits of |value| rounded to `sig` significant digits: value ~ 0.d1d2d3... * 10^(exponent + 1).
struct Decimal {
    std::string digits; // no leading zeros unless value is zero
    int exponent = 0;   // power of ten of the first digit
};

// Prints in scientific form and takes the text apart: 1234.5 with sig 7 prints as 1.234500e+03,
// giving digits "1234500" and exponent 3. The sign is dropped here, so callers add it back. The
// value must be finite, because "inf" and "nan" hold no 'e' to split at.
Decimal ToDecimal(double value, int sig) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, sig - 1);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    Decimal d;
    std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    // atoi copes with the explicit plus sign and leading zero of an exponent such as "+03";
    // from_chars would refuse the plus.
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    return d;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The result is a view into the caller's characters, not a copy. All-blank text comes back empty,
// which the parsers then reject.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Integer and fraction digit strings of |value| rounded half away from zero to maxFrac fraction digits.
void SplitRounded(double value, int maxFrac, std::string& intPart, std::string& fracPart) {
    // Going through 15 digits hides binary noise. 1.005 is stored slightly below that value, yet
    // its digits read 1005 followed by zeros, so two fraction digits give 1.01 and not 1.00.
    Decimal d = ToDecimal(value, 15);
    // Position (in digits) of the decimal point inside d.digits.
    int point = d.exponent + 1;
    // Can be zero or negative for small values. For 0.06 with one fraction digit, point is -1 and
    // keep is 0, so the first digit alone decides the rounding and the result is 0.1.
    int keep = point + maxFrac; // number of digits kept
    std::string digits = d.digits;
    // The first digit lies at least two places past the last kept one, so the value is under a
    // tenth of that place and rounds to zero.
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            // Carries through trailing nines. 9.99 with one fraction digit keeps "99", which turns
            // to "00"; the carry then runs off the front, a '1' is inserted and point moves from 1
            // to 2, giving 10.0.
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }
    // Pad so that both parts can be cut out.
    if (point <= 0) {
        // Restores the zeros between the decimal point and the first digit: 0.05 with two fraction
        // digits has point -1 and becomes "05".
        digits.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    int needed = point + maxFrac;
    // Large values have more integer places than the 15 digits held, so 1e20 is filled up with
    // zeros here. Without this the substr calls below would cut short or throw.
    if (static_cast<int>(digits.size()) < needed) digits.append(static_cast<std::size_t>(needed) - digits.size(), '0');
    intPart = digits.substr(0, static_cast<std::size_t>(point));
    fracPart = digits.substr(static_cast<std::size_t>(point), static_cast<std::size_t>(maxFrac));
    std::size_t nz = intPart.find_first_not_of('0');
    // A zero integer part becomes empty, leaving it to the pattern whether a 0 is shown: 0.5 gives
    // "0.5" with "0.0" but ".5" with "#.#".
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// NaN has to be tested first, since it compares false with zero and would otherwise come out as
// "Infinity".
std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

} // namespace

// Splits the pattern into prefix, first run of placeholder characters and suffix, then fits the
// rounded digits to the placeholder counts. 1234.5 with "#,##0.00" yields minInt 1, minFrac 2,
// maxFrac 2 and grouping, hence "1,234.50". Non-finite values ignore the pattern, including its
// literal text.
std::string NumberFormat::Format(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return NonFinite(value);
    auto isNum = [](char c) { return c == '0' || c == '#' || c == '.' || c == ','; };
    std::size_t begin = 0;
    while (begin < pattern.size() && !isNum(pattern[begin])) ++begin;
    std::size_t end = begin;
    while (end < pattern.size() && isNum(pattern[end])) ++end;
    std::string_view prefix = pattern.substr(0, begin);
    std::string_view number = pattern.substr(begin, end - begin);
    std::string_view suffix = pattern.substr(end);

    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool grouping = false, inFrac = false;
    for (char c : number) {
        if (c == '.') {
            inFrac = true;
        } else if (c == ',') {
            if (!inFrac) grouping = true;
        } else if (inFrac) {
            ++maxFrac;
            // The last '0' sets the minimum, so a '#' before it is forced as well: "0.#0" requires
            // two fraction digits.
            if (c == '0') minFrac = maxFrac;
        } else if (c == '0') {
            ++minInt;
        }
    }

    std::string intPart, fracPart;
    SplitRounded(value, maxFrac, intPart, fracPart);
    while (static_cast<int>(fracPart.size()) > minFrac && fracPart.back() == '0') fracPart.pop_back();
    // Must be worked out after rounding, so that -0.001 with "0.00" loses its sign, and before the
    // zero padding below, which would make intPart non-empty.
    bool isZero = intPart.empty() && fracPart.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(intPart.size()) < minInt)
        intPart.insert(0, static_cast<std::size_t>(minInt) - intPart.size(), '0');
    if (grouping) {
        // Working from right to left keeps the remaining positions valid after each insertion:
        // 1234567 gets commas at 4 and then 1. Padding zeros are already in place, so 5 with
        // "0,000" gives "0,005".
        for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(static_cast<std::size_t>(i), 1, ',');
    }

    std::string out;
    // The sign goes ahead of the literal prefix, so -5 with "$0" reads "-$5".
    if (value < 0 && !isZero) out += '-';
    out += prefix;
    out += intPart;
    if (!fracPart.empty()) {
        out += '.';
        out += fracPart;
    }
    out += suffix;
    return out;
}

// Only builds a pattern, so two decimals become "0.00" and rounding stays identical to Format. A
// negative count is treated as zero.
std::string NumberFormat::Fixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    std::string pattern = "0";
    if (decimals > 0) pattern += '.' + std::string(static_cast<std::size_t>(decimals), '0');
    return Format(value, pattern);
}

std::string NumberFormat::General(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0.0f) return "0";
    Decimal d = ToDecimal(value, 7);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    int n = static_cast<int>(d.digits.size());
    // The exponent is that of the rounded digits, so the choice of layout matches the digits
    // actually written.
    if (d.exponent < -4 || d.exponent >= 7) {
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out += d.digits.substr(1);
        }
        int e = d.exponent;
        out += e < 0 ? "E-" : "E+";
        int ae = e < 0 ? -e : e;
        // Pads the exponent to at least two digits.
        if (ae < 10) out += '0';
        out += std::to_string(ae);
    } else if (d.exponent < 0) {
        out += "0.";
        // An exponent of -3 needs two zeros after the point, so digits "25" become "0.0025".
        out += std::string(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    } else {
        int point = d.exponent + 1;
        // Puts back integer zeros stripped above: 1200 is held as "12" with point 4 and gets two
        // zeros. With more digits than integer places, as in "125" with point 2, the text is split
        // into "12.5".
        if (n <= point) {
            out += d.digits + std::string(static_cast<std::size_t>(point - n), '0');
        } else {
            out += d.digits.substr(0, static_cast<std::size_t>(point));
            out += '.';
            out += d.digits.substr(static_cast<std::size_t>(point));
        }
    }
    return out;
}

// Without a precision argument, to_chars writes only as many digits as a float needs and picks the
// shorter of fixed and scientific notation.
std::string NumberFormat::ShortestFloat(float value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Kept apart from the float version because the type sets the digit count: 0.1f widened to double
// would print as 0.10000000149011612.
std::string NumberFormat::ShortestDouble(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Rounds the binary product value * scale, not the 15-digit decimal form used by Format, so the
// two can differ on apparent halves.
double NumberFormat::Round(double value, int digits) {
    if (!std::isfinite(value)) return value;
    if (digits < 0) digits = 0;
    if (digits > 15) digits = 15;
    double scale = std::pow(10.0, digits);
    double scaled = value * scale;
    // Also catches a product that overflowed to infinity, which would turn the subtraction below
    // into NaN.
    if (std::fabs(scaled) >= 4503599627370496.0) return value; // 2^52: already integral
    double r = std::floor(scaled);
    double diff = scaled - r;
    // An exact half moves up only when the floor is odd: 2.5 stays at 2 while 3.5 goes to 4. For
    // -2.5 the floor is -3, which is odd, so the result is -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    // copysign keeps the sign when a negative value rounds to zero, so -0.2 gives -0.0.
    return std::copysign(r / scale, value);
}

std::string NumberFormat::Bool(bool value) { return value ? "True" : "False"; }

bool NumberFormat::ParseInt(std::string_view text, int& out) {
    text = Trim(text);
    // from_chars accepts a minus but not a plus, so the plus is removed by hand. The extra check
    // stops "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    int v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // Overflow is reported through ec, while trailing text such as in "12abc" shows up as a ptr
    // short of the end.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

namespace {

// For an out-of-range decimal: true when it is too small rather than too large.
bool LooksTiny(std::string_view text) {
    // from_chars reports the same error for both directions, so the text decides. With an exponent
    // its sign counts, making "1e-400" tiny and "1e400" not; otherwise an integer part of nothing
    // but zeros means tiny.
    std::size_t e = text.find_first_of("eE");
    if (e != std::string_view::npos) return e + 1 < text.size() && text[e + 1] == '-';
    std::string_view intPart = text.substr(0, text.find('.'));
    return intPart.find_first_not_of('0') == std::string_view::npos;
}

// The range limits are those of T: "1e39" fails as a float but parses as a double, while "1e-50"
// becomes zero as a float.
template <typename T>
bool ParseReal(std::string_view text, T& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    if (text == "NaN") {
        // A leading sign is accepted but has no effect on NaN.
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (text == "Infinity") {
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    // Only plain decimal forms; from_chars would also accept "inf"/"nan" spellings.
    char c0 = text.front();
    if (!((c0 >= '0' && c0 <= '9') || c0 == '.')) return false;
    T v{};
    const char* last = text.data() + text.size();
    auto res = std::from_chars(text.data(), last, v, std::chars_format::general);
    // Checked before the error code because from_chars moves ptr past the matched number even when
    // it is out of range, so "1e400x" is refused for its trailing text.
    if (res.ptr != last) return false;
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow fails.
        if (!LooksTiny(text)) return false;
        v = static_cast<T>(0);
    } else if (res.ec != std::errc()) {
        return false;
    }
    // Applying the sign last means a negative underflow yields -0.0.
    out = negative ? -v : v;
    return true;
}

} // namespace

bool NumberFormat::ParseFloat(std::string_view text, float& out) { return ParseReal(text, out); }
bool NumberFormat::ParseDouble(std::string_view text, double& out) { return ParseReal(text, out); }

bool NumberFormat::ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    // Folds only ASCII capitals of a, so b must be passed in lower case.
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsNoCase(text, "true")) {
        out = true;
        return true;
    }
    if (equalsNoCase(text, "false")) {
        out = false;
        return true;
    }
    return false;
}

} // namespace engine
