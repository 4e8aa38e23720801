/*
 * Converts between raw bytes and the text forms used in URLs, forms and stored data. The encoders
 * and decoders are stateless and share small helpers: one alphabet serves both base64 directions,
 * one sequence check serves both UTF-8 functions, and one byte escaper serves the form and path
 * encoders. Decoders that can fail return an empty optional rather than partial output, while
 * SanitizeUtf8 and DecodeDecimalReferences always produce text.
 */
#include "engine/io/TextCodec.h"

#include <array>

namespace engine {
namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHex[] = "0123456789ABCDEF";

std::string Base64(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < size; i += 3) {
        uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // One byte left gives two characters and "==", two bytes give three and "=". For "M" (77), v
    // >> 18 is 19 and the next six bits are 16, so the result is "TQ==".
    if (i < size) {
        uint32_t v = uint32_t(data[i]) << 16;
        if (i + 1 < size) v |= uint32_t(data[i + 1]) << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < size ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Always writes two upper-case digits: '/' (0x2F) becomes "%2F".
void AppendEscaped(unsigned char c, std::string& out) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Length of the well-formed sequence at text[i], or 0.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = b(i);
    // The caller must pass i below text.size(); the bytes after it are read only once the
    // remaining length has been checked.
    if (c < 0x80) return 1;
    size_t left = text.size() - i;
    auto cont = [&](size_t k) { return (b(k) & 0xC0) == 0x80; };
    // Leads C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;  // overlong
        if (c == 0xED && b(i + 1) >= 0xA0) return 0; // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;  // overlong
        if (c == 0xF4 && b(i + 1) >= 0x90) return 0; // above U+10FFFF
        return 4;
    }
    // Reached by stray continuation bytes (80 to BF) and by bytes that never lead a sequence: C0,
    // C1 and F5 to FF.
    return 0;
}

} // namespace

std::string TextCodec::Base64Encode(std::string_view bytes) {
    return Base64(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string TextCodec::Base64Encode(const std::vector<uint8_t>& bytes) { return Base64(bytes.data(), bytes.size()); }

std::optional<std::string> TextCodec::Base64Decode(std::string_view text) {
    // The inverse of kBase64, built once on first use; -1 marks characters outside the alphabet.
    static const std::array<int8_t, 256> table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kBase64[i])] = static_cast<int8_t>(i);
        return t;
    }();
    std::string out;
    out.reserve(text.size() / 4 * 3);
    // acc is never cleared: old bits move up and out, and the 0xFF mask drops the rest. For
    // "TQ==", 19 then 16 give 1232 with 12 bits held; shifting by the 4 left over yields 77, "M".
    uint32_t acc = 0;
    int bits = 0, padding = 0;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding || table[c] < 0) return std::nullopt; // data after padding, or a foreign character
        acc = (acc << 6) | static_cast<uint32_t>(table[c]);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // Leftover bits: 0 (complete), 2 (one '=' group) or 4 (two); 6 cannot come from encoding.
    if (bits >= 6 || padding > 2) return std::nullopt;
    return out;
}

bool TextCodec::IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8SequenceLength(text, i);
        if (!n) return false;
        i += n;
    }
    return true;
}

// Valid text comes back unchanged.
std::string TextCodec::SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8SequenceLength(text, i);
        if (n) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            // Moves on by a single byte, so a valid character right after a broken one is kept. A
            // cut-off E2 82 therefore yields two replacement characters, one for each byte.
            ++i;
        }
    }
    return out;
}

// Does not check cp: the caller must rule out surrogates and values above 0x10FFFF, as
// DecodeDecimalReferences does. U+20AC takes the three-byte branch and becomes E2 82 AC.
void TextCodec::AppendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Works on bytes, so a multi-byte character becomes several escapes. "a b&c" gives "a+b%26c";
// unlike in the path encoders, '~' is escaped.
std::string TextCodec::FormEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '*')
            out += ch;
        else if (c == ' ')
            out += '+';
        else
            AppendEscaped(c, out);
    }
    return out;
}

std::string TextCodec::FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Every field adds at least its '=', so out is empty only before the first one, even when
        // names and values are empty.
        if (!out.empty()) out += '&';
        out += FormEncode(name);
        out += '=';
        out += FormEncode(value);
    }
    return out;
}

std::optional<std::string> TextCodec::FormDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" at the end fails.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            // Skips the two digits, and the loop steps past the last of them. Decoded characters
            // are not read again, so "%2B" gives '+' and not a blank.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string TextCodec::EscapePathSegment(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += ch;
        else
            AppendEscaped(c, out);
    }
    return out;
}

std::string TextCodec::EscapeSegmentChars(std::string_view text) {
    // '%' is not kept, so text that is already escaped is escaped again: "%20" becomes "%2520".
    constexpr std::string_view kKept = "-._~!$&'()*+,;=:@";
    // "." and ".." would be read as moves in the path, out of the segment's route.
    if (text == "." || text == "..") return text == "." ? "%2E" : "%2E%2E";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (IsAlnum(c) || kKept.find(ch) != std::string_view::npos)
            out += ch;
        else
            AppendEscaped(c, out);
    }
    return out;
}

// Makes a single pass and never rescans its output: "&#38;#65;" becomes "&#65;", not "A".
std::string TextCodec::DecodeDecimalReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '#') {
            size_t j = i + 2;
            uint64_t code = 0;
            // The bound of 12 counts "&#" as well, so at most ten digits are read and code cannot
            // overflow. A longer number then meets a digit where ';' is needed and stays as text.
            while (j < text.size() && j - i < 12 && text[j] >= '0' && text[j] <= '9')
                code = code * 10 + (text[j++] - '0');
            bool digits = j > i + 2;
            // The range is checked on the 64-bit value, before the cast below could cut it down to
            // a different, valid code point.
            bool valid = digits && j < text.size() && text[j] == ';' && code > 0 && code <= 0x10FFFF &&
                         !(code >= 0xD800 && code <= 0xDFFF);
            if (valid) {
                AppendUtf8(static_cast<uint32_t>(code), out);
                i = j + 1;
                continue;
            }
        }
        // For a rejected reference this copies just the '&'; the characters after it are then
        // scanned as ordinary text.
        out += text[i++];
    }
    return out;
}

} // namespace engine
