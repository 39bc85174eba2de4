#pragma once
// HindiBlockController: the GDPR window's Hindi description. Two blocks are
// laid out in the template, one for a short company name and one for a long
// one; each has its own label for the name.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class GameObject;
class Text;
} // namespace eng

namespace game {

class HindiBlockController : public eng::Component {
    ENG_TYPE(HindiBlockController)
public:
    // Names of this many characters or more take the long block.
    static constexpr size_t LongCompanyName = 12;

    eng::Ref<eng::GameObject> shortCompanyNameBlock;
    eng::Ref<eng::GameObject> longCompanyNameBlock;
    eng::Ref<eng::Text> shortCompanyNameTextView;
    eng::Ref<eng::Text> longCompanyNameTextView;

    // Shows the block that fits `name`, with `name` in it.
    void SetCompanyName(const std::string& name);

    // Both blocks and their labels are set.
    std::vector<eng::DataIssue> CheckData() const override;
};

} // namespace game
