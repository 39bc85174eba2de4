#pragma once
// Streaming writer of indented JSON text in the saved form.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class TextJsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);
    void Null();
    void Bool(bool v);
    void Int(int64_t v);
    void Float(float v);
    void Double(double v);
    void String(std::string_view v);
    std::string TakeText() { return std::move(_text); }

private:
    void BeforeValue();
    void Open(char c);
    void Close(char c);
    void NewLine();
    void AppendString(std::string_view v);

    std::string _text;
    std::vector<int> _counts; // members or elements written per open level
    bool _afterKey = false;
};

} // namespace game
