#include "engine/io/JsonScanner.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return c >= low && c <= high;
}

char* AppendUtf8(unsigned code, char* w) {
    if (code < 0x80) {
        *w++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *w++ = static_cast<char>(0xC0 | (code >> 6));
        *w++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (code >> 12));
        *w++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (code >> 18));
        *w++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return w;
}

// The length of the well-formed UTF-8 sequence at `u` (at most `left` bytes), or 0.
size_t Utf8Length(const unsigned char* u, size_t left) {
    const unsigned char c = u[0];
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && Continuation(u[1]) ? 2 : 0;
    if (c == 0xE0) return left >= 3 && Continuation(u[1], 0xA0) && Continuation(u[2]) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        return left >= 3 && Continuation(u[1]) && Continuation(u[2]) ? 3 : 0;
    if (c == 0xED) return left >= 3 && Continuation(u[1], 0x80, 0x9F) && Continuation(u[2]) ? 3 : 0;
    if (c == 0xF0) return left >= 4 && Continuation(u[1], 0x90) && Continuation(u[2]) && Continuation(u[3]) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return left >= 4 && Continuation(u[1]) && Continuation(u[2]) && Continuation(u[3]) ? 4 : 0;
    if (c == 0xF4)
        return left >= 4 && Continuation(u[1], 0x80, 0x8F) && Continuation(u[2]) && Continuation(u[3]) ? 4 : 0;
    return 0;
}

// Bytes a string holds as they are: not the quote, the backslash, control
// characters or the bytes of multi-byte sequences.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// Plain runs are scanned a block at a time: 16 bytes with SSE2, else 8 in a
// 64-bit word on little-endian machines, else byte by byte.
#if defined(__SSE2__)
constexpr std::ptrdiff_t kBlock = 16;

// The bytes of a block that end a plain run, a bit for each byte.
struct BlockStops {
    unsigned quotes = 0;
    unsigned backslashes = 0;
    unsigned others = 0; // control characters and bytes from 0x80

    explicit BlockStops(const char* p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
        backslashes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
        // As signed bytes, the control characters and every byte from 0x80 are below 0x20.
        others = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20))));
    }
    // Every stop is a backslash with a quote right after it, inside the block.
    bool OnlyEscapedQuotes() const { return !others && quotes == backslashes << 1; }
    // The index of the first stop, or kBlock.
    int FirstStop() const { return std::countr_zero(quotes | backslashes | others | (1U << kBlock)); }
};

// Runs of blocks whose only stops are escaped quotes, with a byte shuffle
// where the processor has one: each half block's bytes other than the
// backslashes are gathered by a table of their indices and stored at once.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define VQ_SHUFFLE_DECODE 1
struct HalfBlockKeeps {
    uint64_t indices[256]; // for each mask of backslashes: the kept bytes' indices, in order
    uint8_t counts[256];
};
constexpr HalfBlockKeeps kKeeps = [] {
    HalfBlockKeeps keeps{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        uint64_t indices = 0x8080808080808080ULL; // past the kept bytes: zeros
        unsigned kept = 0;
        for (unsigned i = 0; i < 8; ++i)
            if (!(mask & (1U << i))) {
                indices &= ~(uint64_t{0xFF} << (8 * kept));
                indices |= uint64_t{i} << (8 * kept);
                ++kept;
            }
        keeps.indices[mask] = indices;
        keeps.counts[mask] = static_cast<uint8_t>(kept);
    }
    return keeps;
}();

bool HasByteShuffle() { return __builtin_cpu_supports("ssse3"); }
bool HasWideShuffle() { return __builtin_cpu_supports("avx2"); }

// Writes each block at `p` that holds escaped quotes and nothing else but
// plain bytes (and maybe a backslash last) to `w` without the backslashes,
// while a second block fits before `wordEnd` (each store writes eight bytes,
// some past what it keeps).
__attribute__((target("ssse3"))) void DropQuoteEscapes(const char*& p, char*& w, const char* wordEnd);
// The same, two blocks at a time, while a second pair fits before `wordEnd`.
__attribute__((target("avx2"))) void DropQuoteEscapesWide(const char*& p, char*& w, const char* wordEnd);
#endif

// The index of the first byte of the block at `p` that is not plain, or kBlock.
inline int FirstNotPlain(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i stop =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                     _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
    return std::countr_zero(static_cast<unsigned>(_mm_movemask_epi8(stop)) | (1U << kBlock));
}
#if defined(VQ_SHUFFLE_DECODE)
__attribute__((target("ssse3"))) void DropQuoteEscapes(const char*& p, char*& w, const char* wordEnd) {
    const char* q = p;
    char* out = w;
    while (wordEnd - q >= 2 * kBlock) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i quotes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
        const __m128i escapes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
        // Every quote right after a backslash, every backslash right before a
        // quote or last (left out, read again with the next block), nothing
        // else that stops a run (as signed bytes, controls and bytes from 0x80 are below 0x20).
        const __m128i odd =
            _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)), _mm_xor_si128(quotes, _mm_slli_si128(escapes, 1)));
        if (_mm_movemask_epi8(odd)) break;
        const auto backslashes = static_cast<unsigned>(_mm_movemask_epi8(escapes));
        const unsigned low = backslashes & 0xFF;
        const unsigned high = backslashes >> 8;
        const __m128i order = _mm_set_epi64x(static_cast<long long>(kKeeps.indices[high] + 0x0808080808080808ULL),
                                             static_cast<long long>(kKeeps.indices[low]));
        const __m128i kept = _mm_shuffle_epi8(bytes, order);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), kept);
        out += kKeeps.counts[low];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_unpackhi_epi64(kept, kept));
        out += kKeeps.counts[high];
        q += kBlock - (backslashes >> 15);
    }
    p = q;
    w = out;
}

__attribute__((target("avx2"))) void DropQuoteEscapesWide(const char*& p, char*& w, const char* wordEnd) {
    const char* q = p;
    char* out = w;
    while (wordEnd - q >= 4 * kBlock) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        const auto quotes =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('"'))));
        const auto backslashes =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\\'))));
        // As signed bytes, controls and bytes from 0x80 are below 0x20.
        const auto others =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), bytes)));
        // As DropQuoteEscapes: a backslash last is left out and read again.
        if (others | (quotes ^ (backslashes << 1))) break;
        const unsigned m0 = backslashes & 0xFF, m1 = (backslashes >> 8) & 0xFF, m2 = (backslashes >> 16) & 0xFF,
                       m3 = backslashes >> 24;
        // Each lane's shuffle reads its own 16 bytes.
        const __m256i order = _mm256_set_epi64x(static_cast<long long>(kKeeps.indices[m3] + 0x0808080808080808ULL),
                                                static_cast<long long>(kKeeps.indices[m2]),
                                                static_cast<long long>(kKeeps.indices[m1] + 0x0808080808080808ULL),
                                                static_cast<long long>(kKeeps.indices[m0]));
        const __m256i kept = _mm256_shuffle_epi8(bytes, order);
        const __m128i low = _mm256_castsi256_si128(kept);
        const __m128i high = _mm256_extracti128_si256(kept, 1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), low);
        out += kKeeps.counts[m0];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_unpackhi_epi64(low, low));
        out += kKeeps.counts[m1];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), high);
        out += kKeeps.counts[m2];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_unpackhi_epi64(high, high));
        out += kKeeps.counts[m3];
        q += 2 * kBlock - (backslashes >> 31);
    }
    p = q;
    w = out;
}
#endif
#elif defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr std::ptrdiff_t kBlock = 8;

inline int FirstNotPlain(const char* p) {
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    uint64_t v;
    std::memcpy(&v, p, 8);
    // High bits at the bytes that are zero; borrows may set higher ones, but
    // the lowest set bit is exact, which is all that is asked here.
    auto zeroBytes = [](uint64_t x) { return (x - ones) & ~x & highs; };
    const uint64_t control = (v - ones * 0x20) & ~v & highs;
    const uint64_t stop = control | zeroBytes(v ^ (ones * '"')) | zeroBytes(v ^ (ones * '\\')) | (v & highs);
    return std::countr_zero(stop) / 8;
}
#else
constexpr std::ptrdiff_t kBlock = 0;

inline int FirstNotPlain(const char*) { return 0; }
#endif

// The end of the plain run at `p`.
const char* PlainRunEnd(const char* p, const char* end) {
    if constexpr (kBlock > 0) {
        while (end - p >= kBlock) {
            const int plain = FirstNotPlain(p);
            p += plain;
            if (plain < kBlock) return p;
        }
    }
    while (p < end && kPlain[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// The powers of ten that a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A number token (well formed) of at most 15 digits scaled by at most 22
// powers of ten: the digits and the power are exact doubles, so the one
// multiplication or division rounds as a full decimal conversion does. False
// for any other token.
bool ShortDecimal(std::string_view token, double& out) {
    const char* q = token.data();
    const char* const end = q + token.size();
    const bool negative = *q == '-';
    if (negative) ++q;
    uint64_t digits = 0;
    int count = 0;
    int scale = 0;
    auto isDigit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
    for (; q < end && isDigit(*q); ++q, ++count) digits = digits * 10 + static_cast<uint64_t>(*q - '0');
    if (q < end && *q == '.')
        for (++q; q < end && isDigit(*q); ++q, ++count, --scale) digits = digits * 10 + static_cast<uint64_t>(*q - '0');
    if (count > 15) return false;
    if (q < end) {
        ++q; // the 'e' or 'E'
        const bool negativeExponent = *q == '-';
        if (*q == '-' || *q == '+') ++q;
        int exponent = 0;
        for (; q < end; ++q) {
            if (exponent > 100) return false;
            exponent = exponent * 10 + (*q - '0');
        }
        scale += negativeExponent ? -exponent : exponent;
    }
    if (scale < -22 || scale > 22) return false;
    const auto value = static_cast<double>(digits);
    const double scaled = scale < 0 ? value / kExactTens[-scale] : value * kExactTens[scale];
    out = negative ? -scaled : scaled;
    return true;
}

} // namespace

bool JsonScanner::StringBody(std::string& out) {
    // Most strings hold no escape and nothing past ASCII: taken as they are.
    const char* run = PlainRunEnd(p_, end_);
    if (run < end_ && *run == '"') {
        out.append(p_, run);
        p_ = run + 1;
        return true;
    }
    // The closing quote is the first one after an even run of backslashes;
    // the raw text up to it bounds the decoded length.
    const char* close = p_;
    for (;;) {
        close = static_cast<const char*>(std::memchr(close, '"', static_cast<size_t>(end_ - close)));
        if (!close) return false;
        const char* b = close;
        while (b > p_ && b[-1] == '\\') --b;
        if ((close - b) % 2 == 0) break;
        ++close;
    }
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(close - p_));
    char* w = out.data() + start;
    if (!Decode(w, close)) return false;
    out.resize(static_cast<size_t>(w - out.data()));
    return true;
}

bool JsonScanner::Decode(char*& out, const char* wordEnd) {
    // Locals, so that the stores through `w` do not make the compiler reload them.
    const char* p = p_;
    const char* const end = end_;
    char* w = out;
#if defined(VQ_SHUFFLE_DECODE)
    const bool shuffle = HasByteShuffle();
    const bool wide = HasWideShuffle();
#endif
    for (;;) {
        if constexpr (kBlock > 0) {
            while (wordEnd - p >= kBlock) {
#if defined(__SSE2__)
                // Texts that hold JSON are full of escaped quotes: a block
                // that holds nothing else is copied a piece per quote, each
                // backslash left out. Each piece copies a whole block, so a
                // second block must fit before `wordEnd`.
                const BlockStops stops(p);
                if (wordEnd - p >= 2 * kBlock && stops.OnlyEscapedQuotes()) {
#if defined(VQ_SHUFFLE_DECODE)
                    if (shuffle) {
                        if (wide) DropQuoteEscapesWide(p, w, wordEnd);
                        DropQuoteEscapes(p, w, wordEnd);
                        continue;
                    }
#endif
                    const char* from = p;
                    for (unsigned b = stops.backslashes; b; b &= b - 1) {
                        const char* backslash = p + std::countr_zero(b);
                        std::memcpy(w, from, kBlock);
                        w += backslash - from;
                        from = backslash + 1;
                    }
                    std::memcpy(w, from, kBlock);
                    w += p + kBlock - from;
                    p += kBlock;
                    continue;
                }
                const int plain = stops.FirstStop();
#else
                const int plain = FirstNotPlain(p);
#endif
                std::memcpy(w, p, kBlock);
                p += plain;
                w += plain;
                if (plain == kBlock) continue;
                // An escaped quote in a block with other stops goes on here.
                if (*p == '\\' && end - p >= 2 && p[1] == '"') {
                    *w++ = '"';
                    p += 2;
                    continue;
                }
                break;
            }
        }
        while (p < end && kPlain[static_cast<unsigned char>(*p)]) *w++ = *p++;
        if (p == end) return false;
        auto c = static_cast<unsigned char>(*p);
        if (c == '"') {
            p_ = p + 1;
            out = w;
            return true;
        }
        if (c < 0x20) return false;
        if (c >= 0x80) {
            // Well-formed UTF-8 only, as the tree reader demands.
            const size_t length = Utf8Length(reinterpret_cast<const unsigned char*>(p), static_cast<size_t>(end - p));
            if (!length) return false;
            for (size_t i = 0; i < length; ++i) *w++ = *p++;
            continue;
        }
        // An escape.
        if (end - p < 2) return false;
        const char e = p[1];
        p += 2;
        switch (e) {
        case '"':
            *w++ = '"';
            break;
        case '\\':
            *w++ = '\\';
            break;
        case '/':
            *w++ = '/';
            break;
        case 'b':
            *w++ = '\b';
            break;
        case 'f':
            *w++ = '\f';
            break;
        case 'n':
            *w++ = '\n';
            break;
        case 'r':
            *w++ = '\r';
            break;
        case 't':
            *w++ = '\t';
            break;
        case 'u': {
            auto hex4 = [&p, end](unsigned& code) {
                if (end - p < 4) return false;
                code = 0;
                for (int i = 0; i < 4; ++i) {
                    int d = HexDigit(p[i]);
                    if (d < 0) return false;
                    code = code * 16 + static_cast<unsigned>(d);
                }
                p += 4;
                return true;
            };
            unsigned code;
            if (!hex4(code)) return false;
            if (code >= 0xDC00 && code <= 0xDFFF) return false; // a low surrogate alone
            if (code >= 0xD800 && code <= 0xDBFF) {
                unsigned low;
                if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return false;
                p += 2;
                if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            w = AppendUtf8(code, w);
            break;
        }
        default:
            return false;
        }
    }
}

bool JsonScanner::ReadWrittenFloats(const WrittenFloat* fields, size_t count, char* base) {
    const char* p = p_;
    for (size_t i = 0; i < count; ++i) {
        const std::string_view key = fields[i].key;
        if (static_cast<size_t>(end_ - p) < key.size() || !SameBytes(p, key.data(), key.size())) return false;
        p += key.size();
        auto* out = reinterpret_cast<float*>(base + fields[i].offset);
        // Most are one digit before the next comma or the brace.
        if (end_ - p >= 2 && static_cast<unsigned>(*p - '0') < 10 && (p[1] == ',' || p[1] == '}')) {
            *out = static_cast<float>(*p - '0');
            ++p;
            continue;
        }
        p_ = p;
        if (!ReadFloat(*out)) return false;
        p = p_;
    }
    p_ = p;
    return Consume('}');
}

bool JsonScanner::ReadPlainString(std::string_view& out) {
    if (!Consume('"')) return false;
    const char* q = PlainRunEnd(p_, end_);
    if (q == end_ || *q != '"') return false;
    out = std::string_view(p_, static_cast<size_t>(q - p_));
    p_ = q + 1;
    return true;
}

bool JsonScanner::ReadKey(std::string& scratch, std::string_view& key) {
    if (!Consume('"')) return false;
    // Most keys are plain: a view into the text.
    const char* start = p_;
    const char* q = PlainRunEnd(p_, end_);
    if (q < end_ && *q == '"') {
        key = std::string_view(start, static_cast<size_t>(q - start));
        p_ = q + 1;
    } else {
        scratch.clear();
        if (!StringBody(scratch)) return false;
        key = scratch;
    }
    return Consume(':');
}

bool JsonScanner::NumberToken(std::string_view& token, bool& integral) {
    SkipSpace();
    const char* start = p_;
    const char* q = p_;
    auto digits = [&] {
        const char* from = q;
        while (q < end_ && *q >= '0' && *q <= '9') ++q;
        return q > from;
    };
    if (q < end_ && *q == '-') ++q;
    if (q < end_ && *q == '0')
        ++q;
    else if (!digits())
        return false;
    integral = true;
    if (q < end_ && *q == '.') {
        ++q;
        if (!digits()) return false;
        integral = false;
    }
    if (q < end_ && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q < end_ && (*q == '+' || *q == '-')) ++q;
        if (!digits()) return false;
        integral = false;
    }
    token = std::string_view(start, static_cast<size_t>(q - start));
    p_ = q;
    return true;
}

bool JsonScanner::ReadLongInt(long long min, long long max, long long& out) {
    std::string_view token;
    bool integral;
    if (!NumberToken(token, integral) || !integral) return false;
    long long v;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (ec != std::errc() || ptr != token.data() + token.size() || v < min || v > max) return false;
    out = v;
    return true;
}

bool JsonScanner::ReadNumber(double& out) {
    std::string_view token;
    bool integral;
    if (!NumberToken(token, integral)) return false;
    const char* first = token.data();
    const char* last = first + token.size();
    if (integral) {
        // The tree keeps whole numbers as 64-bit integers ("-0" is 0) and
        // converts them; only those past 64 bits are read as decimals.
        if (*first == '-') {
            long long v;
            auto [ptr, ec] = std::from_chars(first, last, v);
            if (ec == std::errc() && ptr == last) {
                out = static_cast<double>(v);
                return true;
            }
        } else {
            unsigned long long v;
            auto [ptr, ec] = std::from_chars(first, last, v);
            if (ec == std::errc() && ptr == last) {
                out = static_cast<double>(v);
                return true;
            }
        }
    } else if (ShortDecimal(token, out)) {
        return true; // most fractions are short enough to convert at once
    }
    double v;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool JsonScanner::AddKey(std::vector<std::string>& keys, std::string_view key) {
    for (const std::string& k : keys)
        if (k == key) return false;
    keys.emplace_back(key);
    return true;
}

bool JsonScanner::SkipObject() {
    if (!Enter()) return false;
    std::vector<std::string> keys;
    std::string scratch;
    if (!Consume('}')) {
        do {
            std::string_view key;
            if (!ReadKey(scratch, key) || !AddKey(keys, key) || !SkipValue()) return false;
        } while (Consume(','));
        if (!Consume('}')) return false;
    }
    Leave();
    return true;
}

bool JsonScanner::SkipArray() {
    if (!Enter()) return false;
    if (!Consume(']')) {
        do {
            if (!SkipValue()) return false;
        } while (Consume(','));
        if (!Consume(']')) return false;
    }
    Leave();
    return true;
}

bool JsonScanner::SkipValue() {
    SkipSpace();
    if (p_ == end_) return false;
    switch (*p_) {
    case '{':
        ++p_;
        return SkipObject();
    case '[':
        ++p_;
        return SkipArray();
    case '"': {
        std::string ignored;
        return ReadString(ignored);
    }
    case 't':
    case 'f': {
        bool ignored;
        return ReadBool(ignored);
    }
    case 'n':
        return ConsumeNull();
    default: {
        double ignored;
        return ReadDouble(ignored);
    }
    }
}

} // namespace engine
