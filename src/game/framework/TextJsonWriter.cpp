/*
 * Builds JSON text by appending to one string, with a stack of counts, one per open object or
 * array, that decides where commas and line breaks go. Each key and each value passes through
 * BeforeValue first; a key sets a flag that lets its value follow on the same line. Close reads
 * the top of the stack, so an End call needs a level that is still open.
 */
#include "game/framework/TextJsonWriter.h"

#include <charconv>
#include <cmath>

namespace game {

void TextJsonWriter::NewLine() {
    _text += '\n';
    _text.append(_counts.size() * 2, ' ');
}

// The value after a key uses up the flag and is not counted, so a key and its value count as one
// member. A value at the root gets no comma and no line break.
void TextJsonWriter::BeforeValue() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_counts.empty()) return;
    if (_counts.back()++ > 0) _text += ',';
    NewLine();
}

void TextJsonWriter::Open(char c) {
    BeforeValue();
    _text += c;
    _counts.push_back(0);
}

void TextJsonWriter::Close(char c) {
    bool any = _counts.back() > 0;
    _counts.pop_back();
    // An empty level closes on the same line, as in "{}". The count is popped first, so the
    // bracket is indented like the line that opened it.
    if (any) NewLine();
    _text += c;
}

void TextJsonWriter::BeginObject() { Open('{'); }
void TextJsonWriter::EndObject() { Close('}'); }
void TextJsonWriter::BeginArray() { Open('['); }
void TextJsonWriter::EndArray() { Close(']'); }

void TextJsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendString(name);
    _text += ": ";
    _afterKey = true;
}

void TextJsonWriter::Null() {
    BeforeValue();
    _text += "null";
}

void TextJsonWriter::Bool(bool v) {
    BeforeValue();
    _text += v ? "true" : "false";
}

void TextJsonWriter::Int(int64_t v) {
    BeforeValue();
    _text += std::to_string(v);
}

namespace {
template <class F>
void AppendNumber(std::string& text, F v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view s(buf, size_t(end - buf));
    text += s;
    // The shortest form of 3.0 is "3", which becomes "3.0" so that it still reads as a
    // floating-point number; "1e+20" stays as it is, and infinities and NaN get no suffix.
    if (std::isfinite(v) && s.find_first_of(".e") == std::string_view::npos) text += ".0";
}
} // namespace

void TextJsonWriter::Float(float v) {
    BeforeValue();
    AppendNumber(_text, v);
}

void TextJsonWriter::Double(double v) {
    BeforeValue();
    AppendNumber(_text, v);
}

void TextJsonWriter::String(std::string_view v) {
    BeforeValue();
    AppendString(v);
}

void TextJsonWriter::AppendString(std::string_view v) {
    _text += '"';
    for (char c : v) {
        // A byte from 0x80 up can be negative as a plain char and would pass the control character
        // test; as unsigned it is copied unchanged, which keeps UTF-8 text whole.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"')
            _text += "\\\"";
        else if (c == '\\')
            _text += "\\\\";
        else if (c == '\n')
            _text += "\\n";
        else if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            _text += "\\u00";
            _text += hex[u >> 4];
            _text += hex[u & 15];
        } else
            _text += c;
    }
    _text += '"';
}

} // namespace game
