#pragma once
// Text encodings used on the wire and in stored files: base64, UTF-8 checks,
// URL form encoding, path-segment escaping and decimal character references.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct TextCodec {
    // Standard alphabet with '=' padding.
    static std::string Base64Encode(std::string_view bytes);
    static std::string Base64Encode(const std::vector<uint8_t>& bytes);
    // Padding optional; whitespace is skipped; none for any other character.
    static std::optional<std::string> Base64Decode(std::string_view text);

    // Well-formed UTF-8: no overlong forms, surrogates or code points above U+10FFFF.
    static bool IsValidUtf8(std::string_view text);
    // Each ill-formed sequence becomes U+FFFD.
    static std::string SanitizeUtf8(std::string_view text);
    static void AppendUtf8(uint32_t codePoint, std::string& out);

    // application/x-www-form-urlencoded: letters, digits and "-._*" kept,
    // blanks as '+', every other byte as %XX.
    static std::string FormEncode(std::string_view text);
    // "a=1&b=2" from named fields, in order.
    static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
    // '+' as blank, %XX decoded; none for a broken escape.
    static std::optional<std::string> FormDecode(std::string_view text);

    // One URL path segment: unreserved characters (letters, digits, "-._~")
    // kept, everything else (including '/', '?', '#', '%' and blanks) as %XX.
    static std::string EscapePathSegment(std::string_view text);
    // The same, but keeping every character a segment may hold as it is
    // (unreserved, the sub-delimiters "!$&'()*+,;=", ":" and "@"), so an
    // e-mail address keeps its "@". The segments "." and ".." have their dots
    // escaped, so the path keeps the segment.
    static std::string EscapeSegmentChars(std::string_view text);

    // "&#NNN;" decimal references to UTF-8. A reference that names no valid
    // code point (or is not closed by ';') is kept as it stands.
    static std::string DecodeDecimalReferences(std::string_view text);
};

} // namespace engine
