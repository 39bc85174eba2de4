#pragma once
// hindiGlyph: a template label written in Unicode Devanagari that shows in
// the legacy Hindi font: its text is converted when it starts.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Text;
}

namespace game {

class hindiGlyph : public eng::Component {
    ENG_TYPE(hindiGlyph)
public:
    eng::Ref<eng::Text> hindiText;

    void Start() override;

    std::vector<eng::DataIssue> CheckData() const override;
};

} // namespace game
