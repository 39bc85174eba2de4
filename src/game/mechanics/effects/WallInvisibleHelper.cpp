/*
 * Fades a room's renderers by the player's z position once an event names that room. Start
 * collects the renderers under the Stage and subscribes; a matching event starts a coroutine that
 * turns the player's distance from the far end into a share from 0 to 1 every frame. The first
 * share below SwitchBelow swaps the shaders and records the materials, and only from then on is
 * alpha written. The switch is not undone here, so a player who walks back raises the alpha of the
 * same transparent materials.
 */
#include "game/mechanics/effects/WallInvisibleHelper.h"

#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"
#include "engine/routine/Waits.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/level/Stage.h"

namespace game {

std::vector<eng::DataIssue> WallInvisibleHelper::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!GetComponentInParent<Stage>(true))
        issues.push_back({"", "put the helper inside a room (under its Stage)"});
    const eng::Shader* shader = eng::Shader::Find(alphaShader);
    if (!shader || !shader->transparent)
        issues.push_back({"alphaShader", "name a transparent shader, such as \"Transparent\""});
    return issues;
}

void WallInvisibleHelper::Start() {
    _stage = GetComponentInParent<Stage>(true);
    if (Stage* stage = _stage.Get())
        for (eng::MeshRenderer* r : stage->GetComponentsInChildren<eng::MeshRenderer>(false))
            _allRenderers.push_back({r, {}});
    if (!_eventManager) return; // no event bus: never fades
    _eventManager->Subscribe<MoveNextRoomEvent>(this, &WallInvisibleHelper::OnMoveNextRoom);
    _subscribed = true;
}

void WallInvisibleHelper::OnDestroy() {
    if (_subscribed && _eventManager)
        _eventManager->Unsubscribe<MoveNextRoomEvent>(this, &WallInvisibleHelper::OnMoveNextRoom);
    _subscribed = false;
    StopCoroutine(_fade);
}

void WallInvisibleHelper::OnMoveNextRoom(const MoveNextRoomEvent& moved) {
    Stage* stage = _stage.Get();
    if (!stage || moved.CurrentRoomName != stage->GetGameObject()->GetName()) return; // another room
    StartFade(moved.MovedPlayer.Get(), moved.FinishTransform.Get());
}

void WallInvisibleHelper::StartFade(eng::Transform* player, eng::Transform* finish) {
    if (!player || !finish) return; // nobody walks anywhere
    if (!GetGameObject()->ActiveInHierarchy()) return;
    // A new event replaces the running fade, so two coroutines never write different alphas in one
    // frame.
    StopCoroutine(_fade);
    _fade = StartCoroutine(Fade(player, finish));
}

float WallInvisibleHelper::Visibility(float dist, float minDist, float maxDis) {
    // Equal ends would divide by zero below; the walls then count as gone.
    if (maxDis == minDist) return 0.0f;
    // With minDist 1 and maxDis 5, a player at 3 gives (3 - 1) / (5 - 1) = 0.5, while one at 6
    // gives 1.25, which is cut to 1.
    const float t = (dist - minDist) / (maxDis - minDist);
    if (t < 0.0f) return 0.0f;
    return t > 1.0f ? 1.0f : t;
}

eng::Routine WallInvisibleHelper::Fade(eng::Ref<eng::Transform> player, eng::Ref<eng::Transform> finish) {
    // Measured once, so the fade keeps its zero point even if `finish` moves or goes away later.
    const float minDist = FarEnd() - finish->GetPosition().z;
    while (player) {
        const float t = Visibility(FarEnd() - player->GetPosition().z, minDist, maxDis);
        // The switch must come before SetAlpha, which walks the material lists that SwitchShaders
        // fills. _switched keeps those lists from being filled twice.
        if (t < SwitchBelow && !_switched) SwitchShaders();
        if (_switched) SetAlpha(t);
        co_await eng::NextFrame{};
    }
}

float WallInvisibleHelper::FarEnd() const {
    const Stage* stage = _stage.Get();
    return GetTransform()->GetPosition().z + (stage ? stage->stageLength : 0.0f);
}

void WallInvisibleHelper::SwitchShaders() {
    _switched = true;
    const eng::Shader* shader = eng::Shader::Find(alphaShader);
    for (Faded& f : _allRenderers) {
        eng::MeshRenderer* r = f.renderer.Get();
        if (!r) continue; // gone since the start
        r->castShadows = false;
        for (eng::Material* m : r->GetMaterials()) {
            if (shader) m->SetShader(shader);
            f.materials.emplace_back(m);
        }
    }
}

void WallInvisibleHelper::SetAlpha(float alpha) {
    _alpha = alpha;
    for (const Faded& f : _allRenderers) {
        if (!f.renderer) continue; // gone since the start
        for (const eng::Ref<eng::Material>& ref : f.materials) {
            eng::Material* m = ref.Get();
            if (!m) continue;
            eng::Color c = m->GetColor();
            c.a = alpha;
            m->SetColor(c);
        }
    }
}

ENG_REFLECT(WallInvisibleHelper, eng::Component) {
    ENG_FIELD(maxDis);
    ENG_FIELD(alphaShader);
    ENG_INJECT(_eventManager);
}

} // namespace game
