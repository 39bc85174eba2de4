#pragma once
// ChangeMaterial: swaps a renderer's materials for a replacement set and
// back to the ones it had at the start.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/render/Material.h"

namespace eng {
class Renderer;
}

namespace game {

class ChangeMaterial : public eng::Component {
    ENG_TYPE(ChangeMaterial)
public:
    // Designer data
    std::vector<eng::Ref<eng::Material>> _materials; // the replacement set

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void ChangeMaterials();
    void ResetMaterial();

private:
    eng::Ref<eng::Renderer> _renderer;
    std::vector<eng::Ref<eng::Material>> materials; // the renderer's at the start
};

} // namespace game
