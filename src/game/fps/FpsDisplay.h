#pragma once
// FpsDisplay: shows the FpsCounter's average on a label as two digits
// ("00".."99"), coloured by the first threshold it reaches. The thresholds
// are listed by the designer from the highest down.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Text;
}

namespace game {

class FpsCounter;

class FpsDisplay : public eng::Component {
    ENG_TYPE(FpsDisplay)
public:
    // One colour threshold: the label takes Color at MinFPS and above.
    struct FPSColor : eng::Record {
        ENG_TYPE(FPSColor)
    public:
        eng::Color Color = eng::Color::White();
        int MinFPS = 0;
    };

    FpsDisplay();

    void Awake() override;
    void Update() override;

private:
    void Display(eng::Text* label, int fps);

    eng::Ref<eng::Text> _averageLabel;
    std::vector<FPSColor> _fpsColors;
    eng::Ref<FpsCounter> _fpsCounter;
    // Made once so that no text is built per frame.
    std::array<std::string, 100> _stringsFrom00To99;
};

} // namespace game
