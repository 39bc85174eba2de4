#pragma once
// Light: a directional light (shining along its object's forward) or a point
// light (at its object's position, fading to nothing at its range). Up to
// eight lights reach a draw: directional ones first, then the point lights
// nearest to the camera.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace eng {

enum class LightType { Directional = 0, Point = 1 };

class Light : public Component {
    ENG_TYPE(Light)
public:
    // Designer fields
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    // Point lights: distance at which the light has faded out.
    float range = 10.0f;

    void OnEnable() override;
    void OnDisable() override;

    // Named setters for scene wiring and tweens.
    float GetIntensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }

private:
    friend class RenderModule;
    size_t _registryIndex = size_t(-1);
};

} // namespace eng
