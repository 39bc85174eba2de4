#pragma once
// Any other file under assets/, loaded by path as its text (bytes as they are).

#include <string>

#include "engine/core/Object.h"

namespace eng {

class TextAsset : public Object {
public:
    explicit TextAsset(std::string text)
        : _text(std::move(text)) {}
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

} // namespace eng
