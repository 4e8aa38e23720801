#include "engine/io/JsonScanner.h"

#include <charconv>
#include <cmath>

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

void AppendUtf8(unsigned code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

bool JsonScanner::Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
}

bool JsonScanner::ConsumeNull() {
    SkipSpace();
    return p_ < end_ && *p_ == 'n' && Literal("null");
}

bool JsonScanner::ReadBool(bool& out) {
    SkipSpace();
    if (p_ < end_ && *p_ == 't' && Literal("true")) {
        out = true;
        return true;
    }
    if (p_ < end_ && *p_ == 'f' && Literal("false")) {
        out = false;
        return true;
    }
    return false;
}

bool JsonScanner::StringBody(std::string& out) {
    for (;;) {
        const char* run = p_;
        while (p_ < end_) {
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++p_;
        }
        out.append(run, p_);
        if (p_ == end_) return false;
        auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            ++p_;
            return true;
        }
        if (c < 0x20) return false;
        if (c >= 0x80) {
            // Well-formed UTF-8 only, as the tree reader demands.
            const auto* u = reinterpret_cast<const unsigned char*>(p_);
            const size_t left = static_cast<size_t>(end_ - p_);
            size_t length = 0;
            if (c >= 0xC2 && c <= 0xDF)
                length = left >= 2 && Continuation(u[1]) ? 2 : 0;
            else if (c == 0xE0)
                length = left >= 3 && Continuation(u[1], 0xA0) && Continuation(u[2]) ? 3 : 0;
            else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
                length = left >= 3 && Continuation(u[1]) && Continuation(u[2]) ? 3 : 0;
            else if (c == 0xED)
                length = left >= 3 && Continuation(u[1], 0x80, 0x9F) && Continuation(u[2]) ? 3 : 0;
            else if (c == 0xF0)
                length = left >= 4 && Continuation(u[1], 0x90) && Continuation(u[2]) && Continuation(u[3]) ? 4 : 0;
            else if (c >= 0xF1 && c <= 0xF3)
                length = left >= 4 && Continuation(u[1]) && Continuation(u[2]) && Continuation(u[3]) ? 4 : 0;
            else if (c == 0xF4)
                length =
                    left >= 4 && Continuation(u[1], 0x80, 0x8F) && Continuation(u[2]) && Continuation(u[3]) ? 4 : 0;
            if (!length) return false;
            out.append(p_, length);
            p_ += length;
            continue;
        }
        // An escape.
        if (end_ - p_ < 2) return false;
        char e = p_[1];
        p_ += 2;
        switch (e) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '/':
            out += '/';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            auto hex4 = [this](unsigned& code) {
                if (end_ - p_ < 4) return false;
                code = 0;
                for (int i = 0; i < 4; ++i) {
                    int d = HexDigit(p_[i]);
                    if (d < 0) return false;
                    code = code * 16 + static_cast<unsigned>(d);
                }
                p_ += 4;
                return true;
            };
            unsigned code;
            if (!hex4(code)) return false;
            if (code >= 0xDC00 && code <= 0xDFFF) return false; // a low surrogate alone
            if (code >= 0xD800 && code <= 0xDBFF) {
                unsigned low;
                if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                p_ += 2;
                if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(code, out);
            break;
        }
        default:
            return false;
        }
    }
}

bool JsonScanner::ReadKey(std::string& scratch, std::string_view& key) {
    if (!Consume('"')) return false;
    // Most keys are plain: a view into the text.
    const char* start = p_;
    const char* q = p_;
    while (q < end_) {
        auto c = static_cast<unsigned char>(*q);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++q;
    }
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

bool JsonScanner::ReadInt(long long min, long long max, long long& out) {
    std::string_view token;
    bool integral;
    if (!NumberToken(token, integral) || !integral) return false;
    long long v;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (ec != std::errc() || ptr != token.data() + token.size() || v < min || v > max) return false;
    out = v;
    return true;
}

bool JsonScanner::ReadDouble(double& out) {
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
