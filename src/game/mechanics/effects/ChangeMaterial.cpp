/*
 * Keeps the renderer's material list from Start and assigns either that list or the replacement
 * set. Until Start has found a renderer, both operations do nothing.
 */
#include "game/mechanics/effects/ChangeMaterial.h"

#include "engine/render/Renderer.h"

namespace game {

std::vector<eng::DataIssue> ChangeMaterial::CheckData() const {
    if (!GetComponent<eng::Renderer>()) return {{"", "add a renderer to the object whose materials change"}};
    return {};
}

void ChangeMaterial::Start() {
    _renderer = GetComponent<eng::Renderer>();
    // Taken once, so repeated changes cannot overwrite the list that ResetMaterial puts back.
    if (_renderer) materials = _renderer->sharedMaterials;
}

void ChangeMaterial::ChangeMaterials() {
    if (eng::Renderer* r = _renderer.Get()) r->SetSharedMaterials(_materials);
}

void ChangeMaterial::ResetMaterial() {
    if (eng::Renderer* r = _renderer.Get()) r->SetSharedMaterials(materials);
}

ENG_REFLECT(ChangeMaterial, eng::Component) {
    ENG_FIELD(_materials);
    ENG_METHOD(ChangeMaterials);
    ENG_METHOD(ResetMaterial);
}

} // namespace game
