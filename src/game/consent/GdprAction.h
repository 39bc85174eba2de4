#pragma once
// What the GDPR step of the consent flow does.

namespace game {

enum class GdprAction : int { Skip = 0, ShowWindow = 1, AutoGrant = 2 };

} // namespace game
