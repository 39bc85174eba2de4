#pragma once
// Writes JSON text in the one indented layout that save data is stored in:
//
//   {
//     "name": 1,
//     "list": [
//       0.5,
//       "text"
//     ],
//     "empty": {}
//   }
//
// A line feed and two spaces per nesting level before every member, every
// element and the closing bracket of a non-empty object or array; ": " after a
// member name; empty containers as {} and []; no line feed before the first
// or after the last character.
//
// Numbers: integers in decimal. Floats and doubles as the shortest text that
// reads back as the same value of their own width, with a decimal point or
// an exponent: 0.0, -0.0, 0.1, 100.0, 1e-07, 3.4e+38 (the shorter of the
// fixed and the exponent form; a tie goes to the fixed form). JSON has no NaN
// or infinity: they are written as the strings "NaN", "Infinity" and
// "-Infinity".
//
// Strings: quotation mark and backslash get a backslash, a line feed is \n,
// other characters below U+0020 are \u00XX (lower-case hex), everything else
// is written as it is. Bytes that are not valid UTF-8 become U+FFFD, so the
// text always reads back.
//
// Streaming, as the save registry writes an object:
//
//   JsonWriter w;
//   w.BeginObject().Key("_softMoney").Int(120).Key("_hardMoney").Int(0).EndObject();
//   std::string text = w.TakeText();
//
// Misuse (a value in an object without a key, a key in an array, a closing
// call that does not match, a second top-level value) throws std::logic_error.

#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// How floating-point numbers of an nlohmann value are written: as doubles, or
// as the 32-bit floats they were converted from.
enum class JsonFloatWidth { Double, Single };

class JsonWriter {
public:
    JsonWriter() = default;

    // Structure
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The name of the next member of the open object.
    JsonWriter& Key(std::string_view name);

    // Values
    JsonWriter& Null();
    JsonWriter& Bool(bool value);
    JsonWriter& Int(int64_t value);
    JsonWriter& UInt(uint64_t value);
    JsonWriter& Float(float value);
    JsonWriter& Double(double value);
    // Any text but the writer's own Text(), which the write may move.
    JsonWriter& String(std::string_view value);
    // A whole nlohmann value (member order as stored).
    JsonWriter& Value(const nlohmann::ordered_json& value, JsonFloatWidth floats = JsonFloatWidth::Double);

    // Result
    // True once one top-level value is written and every container is closed.
    bool Complete() const { return _rootDone && _stack.empty(); }
    // The text so far; valid until the next call on the writer.
    std::string_view Text() const { return {_buf.get(), _size}; }
    // Hands out a copy of the text and starts over.
    std::string TakeText();
    // Starts over, keeping the buffer for the next text.
    void Clear();
    void Reserve(size_t bytes) { Ensure(bytes); }

    // One-shot helpers
    static std::string Write(const nlohmann::ordered_json& value,
                             JsonFloatWidth floats = JsonFloatWidth::Double);
    static void AppendFloat(std::string& out, float value);
    static void AppendDouble(std::string& out, double value);
    // Appends the value quoted and escaped.
    static void AppendString(std::string& out, std::string_view value);

private:
    struct Frame {
        bool object;
        bool empty = true;
        bool keyPending = false;
    };

    // Room for n more bytes; returns where they go.
    char* Ensure(size_t n) {
        if (_cap - _size < n) Grow(n);
        return _buf.get() + _size;
    }
    void Grow(size_t n);
    void Put(const char* p, size_t n) {
        std::memcpy(Ensure(n), p, n);
        _size += n;
    }
    void BeforeValue();
    // A comma when needed, then the line feed and indentation of a new member or element.
    void Separate(Frame& f);
    void Open(bool object, char bracket);
    void Close(bool object, char bracket);

    std::unique_ptr<char[]> _buf;
    size_t _size = 0;
    size_t _cap = 0;
    std::vector<Frame> _stack;
    bool _rootDone = false;
};

} // namespace eng
