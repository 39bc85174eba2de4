/*
 * Enters an enabled renderer in its world's RenderModule, takes it out when disabled, and answers
 * for its materials and visibility. Readers of the shared material get the slot as it stands,
 * while GetMaterial and GetMaterials go through OwnCopy, which puts a private copy in the slot.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"

namespace eng {

ENG_REFLECT(Renderer, Component) {
    ENG_FIELD(sharedMaterials);
    ENG_FIELD(castShadows);
}

void Renderer::OnEnable() {
    if (auto* m = GetGameObject()->GetWorld()->GetModule<RenderModule>()) m->Add(this);
}

void Renderer::OnDisable() {
    if (auto* m = GetGameObject()->GetWorld()->GetModule<RenderModule>()) m->Remove(this);
}

Material* Renderer::GetSharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().Get();
}

void Renderer::SetSharedMaterial(Material* material) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = material;
}

// A slot that already holds one of this renderer's copies returns it, so repeated calls make no
// new ones. An empty slot is filled with a copy of the default material.
Material* Renderer::OwnCopy(size_t slot) {
    Material* current = sharedMaterials[slot].Get();
    for (const auto& own : _ownCopies)
        if (own.get() == current) return current;
    const Material& source = current ? *current : *Material::Default();
    _ownCopies.push_back(std::make_unique<Material>(source));
    Material* copy = _ownCopies.back().get();
    copy->SetName(source.GetName() + " (Instance)");
    sharedMaterials[slot] = copy;
    return copy;
}

Material* Renderer::GetMaterial() {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    return OwnCopy(0);
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i)
        out.push_back(OwnCopy(i));
    return out;
}

bool Renderer::IsVisible() const {
    // A headless module culls a renderer only once its visibility has been asked for.
    if (_watchIndex == size_t(-1) && _registryIndex != size_t(-1))
        if (auto* m = GetGameObject()->GetWorld()->GetModule<RenderModule>())
            m->Watch(const_cast<Renderer*>(this));
    // Drawn in frame 10, it counts as visible in frames 10 and 11; -1 means never seen.
    return _visibleFrame >= 0 && Time::frameCount() - _visibleFrame <= 1;
}

Bounds Renderer::GetBounds() const { return Bounds(GetTransform()->GetPosition(), Vec3::zero); }

} // namespace eng
