#pragma once
// The privacy settings window's texts and language flags.

#include <string>

namespace game {

struct PrivacySettingsTexts {
    std::string Title;
    std::string Terms;
    std::string Privacy;
    std::string ConsentSettings;
    std::string DataCollection;
    std::string Back;
    bool IsHindi = false;
    bool IsThai = false;
    bool IsArabic = false;
    bool IsRightToLeft = false;
};

} // namespace game
