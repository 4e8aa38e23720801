#pragma once
// A cursor over JSON text for the quick record reader (JsonRecord.h), which
// fills records straight from the text without building a tree. Each step
// reads what it expects or gives up; it accepts only text that the tree
// reader reads to the same values, and anything else (malformed text, a
// duplicate key, nesting past the limit, numbers it cannot convert exactly
// as the tree does) makes it give up, so the caller reads the tree and
// reports that reader's error. A give-up leaves the cursor anywhere.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonScanner {
public:
    JsonScanner(std::string_view text, bool lenient, int maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), lenient_(lenient), maxDepth_(maxDepth) {}

    bool lenient() const { return lenient_; }

    // Skips whitespace and consumes `text` (two bytes or more) when it comes
    // next, byte for byte. Most misses differ in the first two bytes.
    bool ConsumeText(std::string_view text) {
        SkipSpace();
        if (static_cast<size_t>(end_ - p_) < text.size() || p_[0] != text[0] || p_[1] != text[1] ||
            !SameBytes(p_, text.data(), text.size()))
            return false;
        p_ += text.size();
        return true;
    }
    // Consumes `text` when it comes next, byte for byte, with no whitespace before it.
    bool ConsumeExact(std::string_view text) {
        if (static_cast<size_t>(end_ - p_) < text.size() || !SameBytes(p_, text.data(), text.size())) return false;
        p_ += text.size();
        return true;
    }
    // Where the cursor is, to come back to it after a read that gave up
    // (Rewind leaves the depths alone: only reads that keep them balanced may be undone).
    const char* position() const { return p_; }
    void Rewind(const char* position) { p_ = position; }
    // Skips JSON whitespace; true when the next character is `c` (not consumed).
    bool Peek(char c) {
        SkipSpace();
        return p_ < end_ && *p_ == c;
    }
    // Skips whitespace and consumes `c` when it comes next.
    bool Consume(char c) {
        if (!Peek(c)) return false;
        ++p_;
        return true;
    }
    // Nothing but whitespace left.
    bool AtEnd() {
        SkipSpace();
        return p_ == end_;
    }
    bool ConsumeNull() {
        SkipSpace();
        if (end_ - p_ < 4 || Word<uint32_t>(p_) != Word<uint32_t>("null")) return false;
        p_ += 4;
        return true;
    }
    bool ReadBool(bool& out) {
        SkipSpace();
        if (end_ - p_ >= 4 && Word<uint32_t>(p_) == Word<uint32_t>("true")) {
            p_ += 4;
            out = true;
            return true;
        }
        if (end_ - p_ >= 5 && Word<uint32_t>(p_) == Word<uint32_t>("fals") && p_[4] == 'e') {
            p_ += 5;
            out = false;
            return true;
        }
        return false;
    }
    // A string value, decoded; Append adds it to what `out` holds.
    bool ReadString(std::string& out) {
        out.clear();
        // Written records hold many empty texts.
        SkipSpace();
        if (end_ - p_ >= 2 && p_[0] == '"' && p_[1] == '"') {
            p_ += 2;
            return true;
        }
        return AppendString(out);
    }
    bool AppendString(std::string& out) { return Consume('"') && StringBody(out); }
    // A string value decoded to `w`, which has room for the rest of the text
    // (a string never decodes longer than it is written); `w` ends after it.
    bool DecodeString(char*& w) { return Consume('"') && Decode(w, end_); }
    // A string value that holds no escape and nothing past ASCII, as a view
    // into the text; false, leaving the cursor anywhere, for any other value.
    bool ReadPlainString(std::string_view& out);
    // A key and its colon. The view points into the text when the key has no
    // escapes, else into `scratch`.
    bool ReadKey(std::string& scratch, std::string_view& key);
    // A whole number in [min, max] written without fraction or exponent.
    bool ReadInt(long long min, long long max, long long& out) {
        long long whole;
        if (!ShortWhole(whole)) return ReadLongInt(min, max, out);
        if (whole < min || whole > max) return false;
        out = whole;
        return true;
    }
    // Any finite number, converted as the tree reader converts it.
    bool ReadDouble(double& out) {
        // Most numbers in written records are short.
        if (ShortNumber(out)) return true;
        return ReadNumber(out);
    }
    // ReadDouble's result as a float; false when it is out of a float's range.
    bool ReadFloat(float& out) {
        double d;
        if (ShortNumber(d)) {
            out = static_cast<float>(d); // below 1e15: always in range
            return true;
        }
        if (!ReadNumber(d)) return false;
        const auto f = static_cast<float>(d);
        if (!std::isfinite(f)) return false;
        out = f;
        return true;
    }
    // A float field of a record: its key as written, and its place in the record.
    struct WrittenFloat {
        std::string_view key;
        int32_t offset;
    };
    // The rest of a record of floats alone (a vector, a rotation) after its
    // brace, as the writer writes it: every key in field order, no space
    // before a key or a comma. False for anything else, leaving the cursor
    // anywhere and maybe some of the floats set.
    bool ReadWrittenFloats(const WrittenFloat* fields, size_t count, char* base);
    // Validates and skips any value, refusing duplicate keys inside it.
    bool SkipValue();

    // Arrays and objects open, checked against the limit.
    bool Enter() {
        if (depth_ >= maxDepth_) return false;
        ++depth_;
        return true;
    }
    void Leave() { --depth_; }
    // Records inside records, as the tree reader counts them.
    int recordDepth = 0;

    // Keys of an object whose keys are not all fields: kept to refuse duplicates.
    static bool AddKey(std::vector<std::string>& keys, std::string_view key);

private:
    // Keys are short: up to 32 bytes are compared a word at a time, the last
    // word ending at the end (so words may overlap).
    static bool SameBytes(const char* a, const char* b, size_t n) {
        if (n >= 4 && n <= 8)
            return Word<uint32_t>(a) == Word<uint32_t>(b) && Word<uint32_t>(a + n - 4) == Word<uint32_t>(b + n - 4);
        if (n >= 8 && n <= 16)
            return Word<uint64_t>(a) == Word<uint64_t>(b) && Word<uint64_t>(a + n - 8) == Word<uint64_t>(b + n - 8);
        if (n >= 16 && n <= 32)
            return Word<uint64_t>(a) == Word<uint64_t>(b) && Word<uint64_t>(a + 8) == Word<uint64_t>(b + 8) &&
                   Word<uint64_t>(a + n - 16) == Word<uint64_t>(b + n - 16) &&
                   Word<uint64_t>(a + n - 8) == Word<uint64_t>(b + n - 8);
        return std::memcmp(a, b, n) == 0;
    }
    template <class W>
    static W Word(const char* p) {
        W w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    void SkipSpace() {
        // Most calls find no space at all: every JSON space is at most ' '.
        while (p_ < end_ && static_cast<unsigned char>(*p_) <= ' ' &&
               (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }
    // Bytes that may go on a number after its first digit.
    static constexpr auto kInNumber = [] {
        std::array<bool, 256> in{};
        for (int c = '0'; c <= '9'; ++c) in[static_cast<size_t>(c)] = true;
        in['.'] = in['e'] = in['E'] = true;
        return in;
    }();
    // A whole number of at most 15 digits (exact as a double), consumed; false,
    // and nothing consumed, for any other number token, which NumberToken reads.
    bool ShortWhole(long long& out) {
        SkipSpace();
        // Most are one digit before a comma or a brace.
        if (end_ - p_ >= 2 && static_cast<unsigned>(*p_ - '0') < 10 && !kInNumber[static_cast<unsigned char>(p_[1])]) {
            out = *p_++ - '0';
            return true;
        }
        const char* q = p_;
        const bool negative = q < end_ && *q == '-';
        if (negative) ++q;
        const char* const first = q;
        const char* const last = end_ - q > 15 ? q + 15 : end_;
        long long v = 0;
        while (q < last && static_cast<unsigned>(*q - '0') < 10) v = v * 10 + (*q++ - '0');
        // No digit, a leading zero, or a fraction, an exponent or more digits: NumberToken's.
        if (q == first || (*first == '0' && q - first > 1)) return false;
        if (q < end_ && (*q == '.' || *q == 'e' || *q == 'E' || static_cast<unsigned>(*q - '0') < 10)) return false;
        out = negative ? -v : v;
        p_ = q;
        return true;
    }
    // A number of at most 15 digits, with or without a fraction but with no
    // exponent, consumed: the digits and the power of ten are exact doubles,
    // so the one division rounds as ReadNumber's full conversion does. False,
    // and nothing consumed, for any other number token, which ReadNumber reads.
    bool ShortNumber(double& out) {
        SkipSpace();
        const char* q = p_;
        // Most are one digit before a comma or a brace.
        if (end_ - q >= 2 && static_cast<unsigned>(*q - '0') < 10 && !kInNumber[static_cast<unsigned char>(q[1])]) {
            out = *q - '0';
            p_ = q + 1;
            return true;
        }
        const bool negative = q < end_ && *q == '-';
        if (negative) ++q;
        const char* const first = q;
        uint64_t digits = 0;
        int count = 0;
        for (; q < end_ && static_cast<unsigned>(*q - '0') < 10; ++q, ++count) {
            if (count == 15) return false;
            digits = digits * 10 + static_cast<uint64_t>(*q - '0');
        }
        // No digit or a leading zero: NumberToken's to refuse.
        if (count == 0 || (*first == '0' && count > 1)) return false;
        int fraction = 0;
        if (q < end_ && *q == '.') {
            for (++q; q < end_ && static_cast<unsigned>(*q - '0') < 10; ++q, ++fraction, ++count) {
                if (count == 15) return false;
                digits = digits * 10 + static_cast<uint64_t>(*q - '0');
            }
            if (fraction == 0) return false;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) return false;
        if (fraction == 0) {
            // As the tree keeps whole numbers: "-0" is 0.
            const auto whole = static_cast<long long>(digits);
            out = static_cast<double>(negative ? -whole : whole);
        } else {
            const double scaled = static_cast<double>(digits) / kTens[fraction];
            out = negative ? -scaled : scaled;
        }
        p_ = q;
        return true;
    }
    // The powers of ten that a double holds exactly, as far as ShortNumber needs them.
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // ReadInt for every number ShortWhole leaves.
    bool ReadLongInt(long long min, long long max, long long& out);
    // ReadDouble for every number ShortNumber leaves.
    bool ReadNumber(double& out);
    // Consumes a number token; `integral` when it has no fraction or exponent.
    bool NumberToken(std::string_view& token, bool& integral);
    // The body of a string after its opening quote; plain runs are appended as they are.
    bool StringBody(std::string& out);
    // The body of a string up to its closing quote, decoded to `w`. Plain
    // runs are copied a block of bytes at a time while the block ends before
    // `wordEnd`: a whole block may land past the run, so `w` needs the room.
    bool Decode(char*& w, const char* wordEnd);
    bool SkipObject();
    bool SkipArray();

    const char* p_;
    const char* end_;
    bool lenient_;
    int maxDepth_;
    int depth_ = 0;
};

} // namespace engine
