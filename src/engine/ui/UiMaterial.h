#pragma once
// The drawing-material hook of interface graphics: a shader name and named
// integer and float properties. The interface reads the stencil properties
// ("_Stencil" reference, "_StencilComp" comparison: 3 equal, 6 not equal,
// 8 or absent always) to decide how a graphic meets the masks around it.

#include <map>
#include <string>

namespace eng {

struct UiMaterial {
    // Stencil comparisons as stored in "_StencilComp".
    static constexpr int CompareEqual = 3;
    static constexpr int CompareNotEqual = 6;
    static constexpr int CompareAlways = 8;

    std::string shader = "UI/Default";
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;

    void SetInt(const std::string& name, int value) { ints[name] = value; }
    int GetInt(const std::string& name, int fallback = 0) const {
        auto it = ints.find(name);
        return it == ints.end() ? fallback : it->second;
    }
    bool HasInt(const std::string& name) const { return ints.count(name) != 0; }
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    float GetFloat(const std::string& name, float fallback = 0.0f) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    friend bool operator==(const UiMaterial&, const UiMaterial&) = default;
};

} // namespace eng
