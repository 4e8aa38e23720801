/*
 * Checks TextCodec against fixed pairs of input and output for Base64, UTF-8, form encoding, path
 * segments and decimal character references. Base64Decode and FormDecode give no value for
 * malformed input, whereas SanitizeUtf8 replaces bad bytes and DecodeDecimalReferences leaves what
 * it cannot decode as it stands.
 */
#include "engine/io/TextCodec.h"

#include <gtest/gtest.h>

namespace {

using engine::TextCodec;

TEST(TextCodec, Base64RoundTripAndVectors) {
    struct Case {
        std::string plain, encoded;
    };
    // Three bytes become four characters; one byte left over is padded with "==", two with "=".
    // The last case passes its length because it starts with a zero byte, which would otherwise
    // end the string.
    for (const Case& c : std::vector<Case>{{"", ""},
                                           {"f", "Zg=="},
                                           {"fo", "Zm8="},
                                           {"foo", "Zm9v"},
                                           {"foobar", "Zm9vYmFy"},
                                           {std::string("\0\xff\x10", 3), "AP8Q"}}) {
        EXPECT_EQ(TextCodec::Base64Encode(c.plain), c.encoded);
        EXPECT_EQ(TextCodec::Base64Decode(c.encoded), c.plain);
    }
    EXPECT_EQ(TextCodec::Base64Decode("Zm9v\nYmFy"), "foobar");
    EXPECT_EQ(TextCodec::Base64Decode("Zg"), "f"); // padding optional
    // In turn: a foreign character, a single character (6 bits, less than a byte), data after the
    // padding, and too much padding.
    for (const char* bad : {"Zm9v!", "Z", "Zg==Zg", "Zg==="}) EXPECT_FALSE(TextCodec::Base64Decode(bad)) << bad;
}

TEST(TextCodec, Utf8Validation) {
    struct Case {
        std::string text;
        bool valid;
    };
    for (const Case& c : std::vector<Case>{{"plain", true},
                                           {"é€😀", true},
                                           {"\xc3", false},             // cut short
                                           {"\xc0\xaf", false},         // overlong
                                           {"\xed\xa0\x80", false},     // surrogate
                                           {"\xf4\x90\x80\x80", false}, // above U+10FFFF
                                           {"\xff", false}})
        EXPECT_EQ(TextCodec::IsValidUtf8(c.text), c.valid) << c.text;
    // The bad byte is replaced by EF BF BD, the UTF-8 form of U+FFFD, and its neighbours stay.
    EXPECT_EQ(TextCodec::SanitizeUtf8("a\xffz"), "a\xEF\xBF\xBDz");
}

TEST(TextCodec, FormEncoding) {
    EXPECT_EQ(TextCodec::FormEncode("a b&c=d"), "a+b%26c%3Dd");
    EXPECT_EQ(TextCodec::FormEncode("-._*~"), "-._*%7E");
    EXPECT_EQ(TextCodec::FormEncode("é"), "%C3%A9");
    // Names and values are encoded separately, so the only bare "=" and "&" are the separators. A
    // "+" inside a value becomes %2B, since a bare one decodes to a space.
    EXPECT_EQ(TextCodec::FormEncode({{"scenename", "a b"}, {"x", "1+1"}}), "scenename=a+b&x=1%2B1");
    EXPECT_EQ(TextCodec::FormDecode("a+b%26c%3dd"), "a b&c=d");
    for (const char* bad : {"%", "%4", "%zz"}) EXPECT_FALSE(TextCodec::FormDecode(bad)) << bad;
}

TEST(TextCodec, PathSegments) {
    EXPECT_EQ(TextCodec::EscapePathSegment("a.b@c.com"), "a.b%40c.com");
    // With the slashes escaped, the whole text stays one segment and ".." cannot act as a step
    // upwards.
    EXPECT_EQ(TextCodec::EscapePathSegment("../x/y?z#w"), "..%2Fx%2Fy%3Fz%23w");
    EXPECT_EQ(TextCodec::EscapePathSegment("a b%"), "a%20b%25");
    // Unlike EscapePathSegment, this one leaves "@" as it is.
    EXPECT_EQ(TextCodec::EscapeSegmentChars("jo+x@c.com"), "jo+x@c.com");
    EXPECT_EQ(TextCodec::EscapeSegmentChars("a b/c?d#e%"), "a%20b%2Fc%3Fd%23e%25");
}

TEST(TextCodec, DecimalReferences) {
    struct Case {
        const char *in, *out;
    };
    // Only decimal references are decoded, and only once: "&amp;" stays, and the "&" made from
    // "&#38;" is not read again. 55296 is 0xD800, the first surrogate, and 1114112 is 0x110000,
    // one past the last code point.
    for (const Case& c : std::vector<Case>{{"&#34;x&#34;", "\"x\""},
                                           {"&#233;", "é"},
                                           {"&#128512;", "😀"},
                                           {"a&#b", "a&#b"},             // nothing to decode: kept
                                           {"&#65", "&#65"},             // not closed
                                           {"&#1114112;", "&#1114112;"}, // above U+10FFFF
                                           {"&#55296;", "&#55296;"},     // surrogate
                                           {"&#0;", "&#0;"},
                                           {"&amp;&#38;", "&amp;&"}})
        EXPECT_EQ(TextCodec::DecodeDecimalReferences(c.in), c.out) << c.in;
}

} // namespace
