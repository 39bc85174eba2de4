#pragma once
// The persisted GDPR answer; stored as its number, so the values are fixed.
// Consent is held while Granted or AutoGranted.

#include <string>

namespace game {

enum class GdprConsentState : int { None = 0, Granted = 1, AutoGranted = 2, Revoked = 3 };

inline bool HoldsConsent(GdprConsentState state) {
    return state == GdprConsentState::Granted || state == GdprConsentState::AutoGranted;
}

// The state's name ("Granted"); a value outside the enumeration reads as its number.
inline std::string ToString(GdprConsentState state) {
    switch (state) {
    case GdprConsentState::None:
        return "None";
    case GdprConsentState::Granted:
        return "Granted";
    case GdprConsentState::AutoGranted:
        return "AutoGranted";
    case GdprConsentState::Revoked:
        return "Revoked";
    }
    return std::to_string(static_cast<int>(state));
}

} // namespace game
