#include "engine/data/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace eng {
namespace {

// Longest text of one number: sign, 17 digits, point, exponent, and room for
// the zeros of a fixed form (never longer than the exponent form it beat).
constexpr size_t kMaxNumber = 48;
// An escaped byte takes at most six (\u001f); a bad byte three (U+FFFD).
constexpr size_t kMaxEscapeGrowth = 6;
// Room for the quotes and for whole eight-byte copies past the end.
constexpr size_t kEscapeSlack = 2 + 8;

// Eight bytes at a time: true when any is below 0x20, a quotation mark, a
// backslash or not ASCII.
bool NeedsAttention(uint64_t x) {
    constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    auto hasZero = [&](uint64_t v) { return (v - ones) & ~v & highs; };
    return ((x - ones * 0x20) | hasZero(x ^ (ones * '"')) | hasZero(x ^ (ones * '\\')) | x) & highs;
}

bool IsSpecial(unsigned char c) { return c < 0x20 || c == '"' || c == '\\' || c >= 0x80; }

// Length of the valid UTF-8 sequence at p (lead byte >= 0x80, before end), or 0.
size_t Utf8SequenceLength(const char* p, const char* end) {
    auto byte = [&](ptrdiff_t k) { return p + k < end ? static_cast<unsigned char>(p[k]) : 0u; };
    auto cont = [&](ptrdiff_t k) { return (byte(k) & 0xC0) == 0x80; };
    unsigned lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF) return cont(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        unsigned b1 = byte(1);
        if (lead == 0xE0 && b1 < 0xA0) return 0; // overlong
        if (lead == 0xED && b1 > 0x9F) return 0; // surrogate half
        return cont(1) && cont(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned b1 = byte(1);
        if (lead == 0xF0 && b1 < 0x90) return 0; // overlong
        if (lead == 0xF4 && b1 > 0x8F) return 0; // above U+10FFFF
        return cont(1) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// Writes s quoted and escaped at p, which has room for s.size() * 6 + kEscapeSlack bytes; returns the end.
[[gnu::always_inline]] inline char* EscapeInto(char* p, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char* in = s.data();
    const char* end = in + s.size();
    *p++ = '"';
    for (;;) {
        // Plain runs go eight bytes at a time, copied as they are checked.
        for (uint64_t x; end - in >= 8; in += 8, p += 8) {
            std::memcpy(&x, in, 8);
            if (NeedsAttention(x)) break;
            std::memcpy(p, &x, 8);
        }
        if (in == end) break;
        if (size_t rest = size_t(end - in); rest >= 4 && rest < 8) {
            // A short rest (most member names) in one check: two overlapping
            // loads, the bytes past the end padded with plain ones.
            uint32_t lo, hi;
            std::memcpy(&lo, in, 4);
            std::memcpy(&hi, end - 4, 4);
            uint64_t mask = (uint64_t(1) << (rest * 8)) - 1;
            uint64_t x = ((lo | uint64_t(hi) << ((rest - 4) * 8)) & mask) | (0x6161616161616161u & ~mask);
            if (!NeedsAttention(x)) {
                std::memcpy(p, &x, 8); // the slack after the room for s covers the padding
                p += rest;
                break;
            }
        }
        auto c = static_cast<unsigned char>(*in);
        if (!IsSpecial(c)) {
            *p++ = *in++;
            continue;
        }
        if (c >= 0x80) {
            if (size_t n = Utf8SequenceLength(in, end)) {
                for (size_t k = 0; k < n; ++k)
                    *p++ = *in++;
                continue;
            }
            std::memcpy(p, "\xEF\xBF\xBD", 3); // U+FFFD in place of the bad byte
            p += 3;
            ++in;
            continue;
        }
        ++in;
        *p++ = '\\';
        if (c == '"' || c == '\\')
            *p++ = char(c);
        else if (c == '\n')
            *p++ = 'n';
        else {
            const char esc[5] = {'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            std::memcpy(p, esc, 5);
            p += 5;
        }
    }
    *p++ = '"';
    return p;
}

// Writes a finite or non-finite number at p (kMaxNumber bytes of room); returns the end.
template <class T>
char* FormatFloating(char* p, T value) {
    auto put = [&](std::string_view s) {
        std::memcpy(p, s.data(), s.size());
        return p + s.size();
    };
    if (std::isnan(value)) return put("\"NaN\"");
    if (std::isinf(value)) return put(value > 0 ? "\"Infinity\"" : "\"-Infinity\"");

    // The exponent form of to_chars carries the shortest digits that read back
    // as the same value; the fixed form is built from those same digits, so a
    // large whole number is written 90282310000.0, not with its exact digits.
    char sci[kMaxNumber];
    char* end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    const char* mantissa = sci[0] == '-' ? sci + 1 : sci;
    char digits[24];
    int n = 0;
    const char* e = mantissa;
    for (; *e != 'e'; ++e)
        if (*e != '.') digits[n++] = *e;
    int exp = 0;
    for (const char* q = e + 2; q < end; ++q)
        exp = exp * 10 + (*q - '0');
    if (e[1] == '-') exp = -exp;

    int fixedLength = exp >= 0 ? (n <= exp + 1 ? exp + 1 : n + 1) : n + 1 - exp;
    if (fixedLength > int(end - mantissa)) return put({sci, size_t(end - sci)});
    if (mantissa != sci) *p++ = '-';
    if (exp < 0) {
        p = put("0.");
        std::memset(p, '0', size_t(-exp - 1));
        p += -exp - 1;
        return put({digits, size_t(n)});
    }
    if (n <= exp + 1) {
        p = put({digits, size_t(n)});
        std::memset(p, '0', size_t(exp + 1 - n));
        p += exp + 1 - n;
        return put(".0");
    }
    p = put({digits, size_t(exp + 1)});
    *p++ = '.';
    return put({digits + exp + 1, size_t(n - exp - 1)});
}

template <class T>
void AppendFloating(std::string& out, T value) {
    char buf[kMaxNumber];
    out.append(buf, FormatFloating(buf, value));
}

} // namespace

// ---- buffer ----

void JsonWriter::Grow(size_t n) {
    size_t cap = std::max({_cap * 2, _size + n, size_t(1024)});
    auto bigger = std::make_unique<char[]>(cap);
    if (_size) std::memcpy(bigger.get(), _buf.get(), _size);
    _buf = std::move(bigger);
    _cap = cap;
}

// ---- structure ----

[[gnu::always_inline]] inline void JsonWriter::Separate(Frame& f) {
    // A comma, a line feed and 62 spaces: copied whole (a fixed-size copy is
    // cheap), then only the part needed is kept.
    static constexpr char kIndent[65] = ",\n                                                              ";
    size_t width = _stack.size() * 2;
    size_t comma = f.empty ? 0 : 1;
    f.empty = false;
    if (width <= 62) {
        char* p = Ensure(sizeof kIndent);
        std::memcpy(p, kIndent + 1 - comma, sizeof kIndent - 1);
        _size += comma + 1 + width;
        return;
    }
    if (comma) Put(",", 1);
    Put("\n", 1);
    std::memset(Ensure(width), ' ', width);
    _size += width;
}

[[gnu::always_inline]] inline void JsonWriter::BeforeValue() {
    if (_stack.empty()) {
        if (_rootDone) throw std::logic_error("JsonWriter: a second top-level value");
        _rootDone = true;
        return;
    }
    Frame& f = _stack.back();
    if (f.object) {
        if (!f.keyPending) throw std::logic_error("JsonWriter: a value in an object needs a Key first");
        f.keyPending = false;
        return;
    }
    Separate(f);
}

void JsonWriter::Open(bool object, char bracket) {
    BeforeValue();
    Put(&bracket, 1);
    _stack.push_back({object});
}

void JsonWriter::Close(bool object, char bracket) {
    if (_stack.empty() || _stack.back().object != object)
        throw std::logic_error(object ? "JsonWriter: EndObject without an open object"
                                      : "JsonWriter: EndArray without an open array");
    if (_stack.back().keyPending) throw std::logic_error("JsonWriter: a Key without a value");
    bool empty = _stack.back().empty;
    _stack.pop_back();
    if (!empty) {
        Frame closing{false}; // a fresh frame: line feed and indentation, no comma
        Separate(closing);
    }
    Put(&bracket, 1);
}

JsonWriter& JsonWriter::BeginObject() {
    Open(true, '{');
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    Close(true, '}');
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Open(false, '[');
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    Close(false, ']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    if (_stack.empty() || !_stack.back().object)
        throw std::logic_error("JsonWriter: a Key outside an object");
    Frame& f = _stack.back();
    if (f.keyPending) throw std::logic_error("JsonWriter: two Keys without a value");
    Separate(f);
    f.keyPending = true;
    char* p = EscapeInto(Ensure(name.size() * kMaxEscapeGrowth + kEscapeSlack + 2), name);
    *p++ = ':';
    *p++ = ' ';
    _size = size_t(p - _buf.get());
    return *this;
}

// ---- values ----

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    Put("null", 4);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    if (value)
        Put("true", 4);
    else
        Put("false", 5);
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    BeforeValue();
    char* p = Ensure(kMaxNumber);
    _size = size_t(std::to_chars(p, p + kMaxNumber, value).ptr - _buf.get());
    return *this;
}

JsonWriter& JsonWriter::UInt(uint64_t value) {
    BeforeValue();
    char* p = Ensure(kMaxNumber);
    _size = size_t(std::to_chars(p, p + kMaxNumber, value).ptr - _buf.get());
    return *this;
}

JsonWriter& JsonWriter::Float(float value) {
    BeforeValue();
    _size = size_t(FormatFloating(Ensure(kMaxNumber), value) - _buf.get());
    return *this;
}

JsonWriter& JsonWriter::Double(double value) {
    BeforeValue();
    _size = size_t(FormatFloating(Ensure(kMaxNumber), value) - _buf.get());
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    _size = size_t(EscapeInto(Ensure(value.size() * kMaxEscapeGrowth + kEscapeSlack), value) - _buf.get());
    return *this;
}

JsonWriter& JsonWriter::Value(const nlohmann::ordered_json& value, JsonFloatWidth floats) {
    using T = nlohmann::ordered_json::value_t;
    switch (value.type()) {
    case T::null:
        return Null();
    case T::boolean:
        return Bool(value.get<bool>());
    case T::number_integer:
        return Int(value.get<int64_t>());
    case T::number_unsigned:
        return UInt(value.get<uint64_t>());
    case T::number_float: {
        double d = value.get<double>();
        return floats == JsonFloatWidth::Single ? Float(float(d)) : Double(d);
    }
    case T::string:
        return String(value.get_ref<const std::string&>());
    case T::array:
        BeginArray();
        for (const auto& element : value)
            Value(element, floats);
        return EndArray();
    case T::object:
        BeginObject();
        for (auto it = value.begin(); it != value.end(); ++it)
            Key(it.key()).Value(it.value(), floats);
        return EndObject();
    case T::binary:
    case T::discarded:
        break;
    }
    throw std::logic_error("JsonWriter: binary and discarded values have no JSON text");
}

// ---- result ----

std::string JsonWriter::TakeText() {
    std::string text(Text());
    Clear();
    return text;
}

void JsonWriter::Clear() {
    _size = 0;
    _stack.clear();
    _rootDone = false;
}

std::string JsonWriter::Write(const nlohmann::ordered_json& value, JsonFloatWidth floats) {
    JsonWriter w;
    w.Value(value, floats);
    return w.TakeText();
}

void JsonWriter::AppendFloat(std::string& out, float value) { AppendFloating(out, value); }
void JsonWriter::AppendDouble(std::string& out, double value) { AppendFloating(out, value); }

void JsonWriter::AppendString(std::string& out, std::string_view value) {
    size_t at = out.size();
    out.resize(at + value.size() * kMaxEscapeGrowth + kEscapeSlack);
    out.resize(size_t(EscapeInto(out.data() + at, value) - out.data()));
}

} // namespace eng
