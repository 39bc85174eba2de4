#pragma once
// WallInvisibleHelper: fades out a finished room while the player walks on
// to the next one. On the room's MoveNextRoomEvent it follows the player
// every frame: the room's walls are fully there while the player is maxDis
// or more from the room's far end and gone when the player reaches the next
// standpoint. Below 85% the room's renderers switch to alphaShader (no
// shadows) and their alpha follows the player.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"

namespace game {

class EventManager;
class MoveNextRoomEvent;
class Stage;

class WallInvisibleHelper : public eng::Component {
    ENG_TYPE(WallInvisibleHelper)
public:
    // Designer data
    float maxDis = 5.0f;
    std::string alphaShader = "Transparent"; // a shader that blends by the colour's alpha

    // Lifecycle
    void Start() override;
    void OnDestroy() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    // The share of the walls shown, as last set (1 before any fading).
    float Alpha() const { return _alpha; }
    int RendererCount() const { return int(_allRenderers.size()); }

    // Operations (code)
    // Fades as the player walks from the room's far end towards `finish`.
    void StartFade(eng::Transform* player, eng::Transform* finish);
    // The share of the walls shown for a player this far from the room's far end.
    static float Visibility(float dist, float minDist, float maxDis);

private:
    struct Faded {
        eng::Ref<eng::MeshRenderer> renderer;
        std::vector<eng::Ref<eng::Material>> materials; // its own copies, after the switch
    };
    void OnMoveNextRoom(const MoveNextRoomEvent& moved);
    eng::Routine Fade(eng::Ref<eng::Transform> player, eng::Ref<eng::Transform> finish);
    float FarEnd() const;
    void SwitchShaders();
    void SetAlpha(float alpha);

    // Below this share of the walls, the renderers turn transparent.
    static constexpr float SwitchBelow = 0.85f;

    EventManager* _eventManager = nullptr;
    eng::Ref<Stage> _stage;
    std::vector<Faded> _allRenderers;
    eng::Coroutine _fade;
    bool _subscribed = false;
    bool _switched = false;
    float _alpha = 1.0f;
};

} // namespace game
