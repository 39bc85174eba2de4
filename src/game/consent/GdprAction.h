#pragma once
// What the GDPR step of the consent flow does.

namespace game {

enum class GdprAction : int { Skip = 0, ShowWindow = 1, AutoGrant = 2 };

// The action's name as the flow logs it ("ShowWindow").
inline const char* ToString(GdprAction action) {
    switch (action) {
    case GdprAction::Skip:
        return "Skip";
    case GdprAction::ShowWindow:
        return "ShowWindow";
    case GdprAction::AutoGrant:
        return "AutoGrant";
    }
    return "Skip";
}

} // namespace game
