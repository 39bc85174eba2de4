#pragma once
// HeaderBlockController: the logo header of both consent windows. A logo
// alone shows big; a logo with a top image shows small under that image; no
// logo hides the whole header.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class GameObject;
class Image;
class Sprite;
} // namespace eng

namespace game {

class HeaderBlockController : public eng::Component {
    ENG_TYPE(HeaderBlockController)
public:
    eng::Ref<eng::Image> _smallLogoImage;
    eng::Ref<eng::Image> _bigLogoImage;
    eng::Ref<eng::Image> _topImage;
    eng::Ref<eng::GameObject> _headerContainer;
    eng::Ref<eng::GameObject> _bigCompanyLogo;
    eng::Ref<eng::GameObject> _smallCompanyLogo;
    eng::Ref<eng::GameObject> _smallLogoExtraSpace;
    eng::Ref<eng::GameObject> _smallLogoTopImage;

    // Shows `logo` (may be null) with `topImage` (may be null) above it.
    void Setup(eng::Sprite* logo, eng::Sprite* topImage);
    bool HasCompanyLogo() const { return _hasCompanyLogo; }
    bool IsBigCompanyLogo() const { return _isBigCompanyLogo; }

    // The images and header objects are set.
    std::vector<eng::DataIssue> CheckData() const override;

private:
    bool _hasCompanyLogo = false;
    bool _isBigCompanyLogo = false;
};

} // namespace game
