#pragma once
// The tracking-authorisation status of the other mobile platform; the numbers are the platform's own.

#include <string>

namespace game {

enum class ATTManagerAuthorizationStatus : int {
    NotDetermined = 0,
    Authorised = 1,
    Denied = 2,
    Restricted = 3
};

inline std::string ToString(ATTManagerAuthorizationStatus status) {
    switch (status) {
    case ATTManagerAuthorizationStatus::NotDetermined:
        return "NotDetermined";
    case ATTManagerAuthorizationStatus::Authorised:
        return "Authorised";
    case ATTManagerAuthorizationStatus::Denied:
        return "Denied";
    case ATTManagerAuthorizationStatus::Restricted:
        return "Restricted";
    }
    return std::to_string(static_cast<int>(status));
}

} // namespace game
