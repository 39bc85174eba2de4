#pragma once
// Tween shortcuts for materials, lights and cameras. Each targets what it
// changes (killed with it; Tweens::Kill(material) stops them).

#include <string>

#include "engine/core/Color.h"
#include "engine/tween/Gradient.h"
#include "engine/tween/Tween.h"

namespace eng {
class Material;
class Light;
class Camera;
} // namespace eng

namespace eng::Tweens {

// Material properties (the main colour is "_Color")
Tween MaterialColor(Material* m, const Color& to, float duration);
Tween MaterialColor(Material* m, const std::string& property, const Color& to, float duration);
// The main colour's alpha only.
Tween MaterialFade(Material* m, float alpha, float duration);
Tween MaterialFloat(Material* m, const std::string& property, float to, float duration);
// The main colour runs through a gradient.
Tween MaterialGradient(Material* m, const Gradient& gradient, float duration);

// Lights
Tween LightIntensity(Light* light, float to, float duration);
Tween LightColor(Light* light, const Color& to, float duration);

// Cameras: vertical field of view in degrees.
Tween FieldOfView(Camera* camera, float to, float duration);

} // namespace eng::Tweens
