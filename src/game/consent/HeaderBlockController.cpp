/*
 * Picks one of three header layouts from which sprites are given, fills the images of that layout
 * and then switches every header object on or off. Because Setup sets both the shown and the
 * hidden objects each time, it can be called again with other sprites without leaving parts of the
 * earlier layout visible.
 */
#include "game/consent/HeaderBlockController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace game {

namespace {

// Unset references are skipped, so a partly filled template still shows what it has.
void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

} // namespace

void HeaderBlockController::Setup(eng::Sprite* logo, eng::Sprite* topImage) {
    _hasCompanyLogo = logo != nullptr;
    // A top image without a logo counts as no logo: both flags end up false and the whole header
    // is hidden.
    _isBigCompanyLogo = _hasCompanyLogo && !topImage;
    if (_isBigCompanyLogo) {
        if (_bigLogoImage) _bigLogoImage->SetSprite(logo);
    } else if (_hasCompanyLogo) {
        if (_smallLogoImage) _smallLogoImage->SetSprite(logo);
        if (_topImage) _topImage->SetSprite(topImage);
    }
    const bool small = _hasCompanyLogo && !_isBigCompanyLogo;
    SetActive(_headerContainer, _hasCompanyLogo);
    SetActive(_bigCompanyLogo, _isBigCompanyLogo);
    SetActive(_smallCompanyLogo, small);
    SetActive(_smallLogoExtraSpace, small);
    SetActive(_smallLogoTopImage, small);
}

std::vector<eng::DataIssue> HeaderBlockController::CheckData() const {
    std::vector<eng::DataIssue> issues;
    // Adds one issue per unset reference instead of stopping at the first, so a single check
    // reports them all.
    auto need = [&](bool set, const char* field, const char* what) {
        if (!set) issues.push_back({field, std::string("set it to ") + what});
    };
    need(bool(_bigLogoImage), "_bigLogoImage", "the image that shows a logo without a top image");
    need(bool(_smallLogoImage), "_smallLogoImage", "the image that shows a logo under a top image");
    need(bool(_topImage), "_topImage", "the image that shows the top image");
    need(bool(_headerContainer), "_headerContainer", "the object that holds the whole header");
    need(bool(_bigCompanyLogo), "_bigCompanyLogo", "the object of the big logo");
    need(bool(_smallCompanyLogo), "_smallCompanyLogo", "the object of the small logo");
    return issues;
}

ENG_REFLECT(HeaderBlockController, eng::Component) {
    ENG_FIELD(_smallLogoImage);
    ENG_FIELD(_bigLogoImage);
    ENG_FIELD(_topImage);
    ENG_FIELD(_headerContainer);
    ENG_FIELD(_bigCompanyLogo);
    ENG_FIELD(_smallCompanyLogo);
    ENG_FIELD(_smallLogoExtraSpace);
    ENG_FIELD(_smallLogoTopImage);
}

} // namespace game
